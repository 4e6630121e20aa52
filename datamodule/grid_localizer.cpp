/*
 * Loads translated texts from a UTF-8 file of [language] sections with key=value lines and looks
 * them up by id. Loading parses into a separate list and replaces the current one only on success.
 * The language index is clamped whenever it is set and again after each load, and lookups fall
 * back to the caller's built-in text.
 */
#include "datamodule/grid_localizer.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

std::optional<QList<GridLocalizer::Language>> parse(const QString& content, QString& error)
{
    QList<GridLocalizer::Language> languages;
    const QStringList lines = content.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() > 2) {
            languages.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Rejects a line with no = or with nothing before it, and any entry ahead of the first
        // section.
        if (eq <= 0 || languages.isEmpty()) {
            error = QStringLiteral("line %1: %2").arg(i + 1).arg(
                languages.isEmpty() ? QStringLiteral("text outside a language section")
                                    : QStringLiteral("not a section nor key=value"));
            return std::nullopt;
        }
        // Splits at the first =, so a=b=c stores b=c under a; a repeated key in a section keeps
        // its last text.
        languages.last().texts.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    if (languages.isEmpty()) {
        error = QStringLiteral("no language section");
        return std::nullopt;
    }
    return languages;
}

} // namespace

bool GridLocalizer::loadFromFile(const QString& path, QString* error)
{
    QString why;
    QFile file(path);
    std::optional<QList<Language>> parsed;
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() converts lazily, on assignment to the QString, so hasError() is meaningful only
        // after this line.
        const QString content = decoder.decode(file.readAll());
        if (decoder.hasError())
            why = QStringLiteral("not UTF-8 text");
        else
            parsed = parse(content, why);
    }
    if (!parsed) {
        if (error)
            *error = why;
        return false;
    }
    languages_ = std::move(*parsed);
    // The new file may hold fewer languages: index 4 becomes 2 when three are loaded.
    setLanguageIndex(languageIndex_);
    return true;
}

void GridLocalizer::setLanguageIndex(int index)
{
    // The inner max keeps the upper bound at 0 when there are no languages, since std::clamp needs
    // bounds in order.
    languageIndex_ = std::clamp(index, 0, std::max(0, languageCount() - 1));
}

QString GridLocalizer::text(const QString& id, const QString& builtIn) const
{
    if (!active_ || languageIndex_ >= languageCount())
        return builtIn;
    return languages_.at(languageIndex_).texts.value(id, builtIn);
}
