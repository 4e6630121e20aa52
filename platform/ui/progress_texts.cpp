/*
 * Supplies the progress texts from one shared translator, which is filled on first use. Each
 * public text goes through textOf(), which looks it up at the time of the call, so a language
 * switch shows in the next text asked for.
 */
#include "platform/ui/progress_texts.h"

#include "platform/lang/translator.h"

namespace ui {

namespace {

void addTexts(lang::Translator& t)
{
    t.addString(QStringLiteral("cancel"), {QStringLiteral("Cancelar"), QStringLiteral("Cancelar"), QStringLiteral("Cancel")});
    t.addString(QStringLiteral("pages"),
                {QString::fromUtf8("Páginas"), QString::fromUtf8("Páginas"), QStringLiteral("Pages")});
    t.addString(QStringLiteral("count"),
                {QStringLiteral("%1: %2 de %3"), QStringLiteral("%1: %2 de %3"), QStringLiteral("%1: %2 of %3")});
}

// The text in the translator's language, the Portuguese one outside the three.
QString textOf(const char* name)
{
    const QString text = ProgressTexts::translator().string(QLatin1String(name));
    return text.isEmpty() ? ProgressTexts::translator().text(QLatin1String(name), {}, 1) : text;
}

} // namespace

lang::Translator& ProgressTexts::translator()
{
    // Created once and never deleted, so the texts remain usable while other static objects are
    // destroyed.
    static lang::Translator* texts = [] {
        auto* t = new lang::Translator;
        addTexts(*t);
        return t;
    }();
    return *texts;
}

QString ProgressTexts::cancel() { return textOf("cancel"); }

QString ProgressTexts::pages() { return textOf("pages"); }

QString ProgressTexts::count(const QString& what, int done, int total)
{
    // Each arg() fills the lowest marker left, so every translation must keep %1 for the label, %2
    // for done and %3 for the total.
    return textOf("count").arg(what).arg(done).arg(total);
}

} // namespace ui
