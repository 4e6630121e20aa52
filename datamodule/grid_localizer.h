#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The grid controls' localizer: replaces the built-in texts of the grids and editors by those
// of one language of a translation file. Inactive, every control keeps its built-in text.
//
// The file is an INI of languages: one section per language, in the file's order (the section
// name is the language's name or locale id), each key a text identifier of the controls and its
// value the text. Blank lines and lines starting with ';' or '#' are ignored; a BOM is allowed.
class GridLocalizer {
public:
    struct Language {
        QString name;
        QMap<QString, QString> texts;
    };

    // Reads the file into the localizer. Returns false, leaving the localizer as it was, when the
    // file cannot be read or parsed (not UTF-8, a line that is neither a section nor key=value,
    // a key before any section, no section at all); `error` then says why.
    bool loadFromFile(const QString& path, QString* error = nullptr);

    const QList<Language>& languages() const { return languages_; }
    int languageCount() const { return int(languages_.size()); }

    // The language in use, counted from 0, limited to the languages loaded.
    int languageIndex() const { return languageIndex_; }
    void setLanguageIndex(int index);

    bool active() const { return active_; }
    void setActive(bool on) { active_ = on && !languages_.isEmpty(); }

    // The text for `id`: the selected language's when active and present, else `builtIn`.
    QString text(const QString& id, const QString& builtIn) const;

private:
    QList<Language> languages_;
    int languageIndex_ = 0;
    bool active_ = false;
};
