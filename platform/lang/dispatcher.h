#pragma once

#include "platform/lang/lang_export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lang {

class Translator;

// Holds the user interface language, numbered from 1, and switches every linked translator
// at once when it changes.
class ERP_LANG_EXPORT Dispatcher {
public:
    // Languages in number order; the active language starts at 1.
    explicit Dispatcher(QStringList languageNames = {"Portuguese", "Spanish", "English"});
    ~Dispatcher();  // unlinks its translators
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    int languageCount() const;
    QString languageName(int language) const;  // empty outside 1..count
    const QStringList& languageNames() const;

    int activeLanguage() const;
    // A value equal to the active language changes nothing. Any other value, also one
    // outside 1..count, becomes the active language and is handed on unchanged to every
    // linked translator.
    void setActiveLanguage(int language);

    // Linking switches the translator to the active language at once. A translator is linked
    // to at most one dispatcher; Translator::link does the same from the other side.
    void link(Translator* translator);
    void unlink(Translator* translator);
    const QList<Translator*>& translators() const;

private:
    friend class Translator;
    QStringList names_;
    int active_ = 1;
    QList<Translator*> translators_;
};

} // namespace lang
