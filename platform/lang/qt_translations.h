#pragma once

#include "platform/lang/lang_export.h"
#include "platform/lang/translator.h"

#include <QString>

#include <memory>

class QTranslator;

namespace lang {

class Dispatcher;

// Qt's own texts (the file, print and message dialogs, their buttons) in the session's
// language: Qt's translations for it (qtbase_pt_BR, qtbase_es, qtbase_en from the folder Qt
// names, Debian's qt6-translations-l10n) are installed in the application while this lives,
// and follow the dispatcher it is linked to. Languages are numbered as the dispatcher's
// (1 Portuguese, 2 Spanish, 3 English); another number leaves Qt's own English.
class ERP_LANG_EXPORT QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();  // removes its translations from the application
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // The locale name of a language ("pt_BR"); empty for none.
    static QString localeName(int language);

    // Installs the language's translations in place of the previous ones. False when Qt has
    // none for it (the dialogs then speak Qt's English).
    bool setLanguage(int language);
    int language() const { return language_; }

    void link(Dispatcher* dispatcher);  // switches to its active language at once

private:
    int language_ = 0;
    std::unique_ptr<QTranslator> translator_;
    Translator follower_;
};

} // namespace lang
