/*
 * Swaps the application's installed Qt translation for the one matching a language number. The
 * follower is a Translator without a root, so it writes no texts and serves to pass a dispatcher's
 * changes to setLanguage through its listener. At most one translation is owned at a time.
 */
#include "platform/lang/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace lang {

QtTranslations::QtTranslations()
{
    follower_.setOnLanguageChanged([this](int language) { setLanguage(language); });
}

QtTranslations::~QtTranslations()
{
    follower_.unlink();
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

QString QtTranslations::localeName(int language)
{
    switch (language) {
    case 1: return QStringLiteral("pt_BR");
    case 2: return QStringLiteral("es");
    case 3: return QStringLiteral("en");
    default: return {};
    }
}

bool QtTranslations::setLanguage(int language)
{
    // Recorded even when nothing can be loaded, so language() gives the number last asked for.
    language_ = language;
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    const QString locale = localeName(language);
    if (locale.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the widgets' and dialogs' texts.
    if (!translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    translator_ = std::move(translator);
    return QCoreApplication::installTranslator(translator_.get());
}

void QtTranslations::link(Dispatcher* dispatcher)
{
    // The follower starts at language 1: force the switch when the dispatcher is there too.
    follower_.link(dispatcher);
    // With the dispatcher at 1, a new follower sees no change and its listener stays silent;
    // language_ is still 0, so 0 != 1 loads pt_BR here.
    if (dispatcher && language_ != follower_.language())
        setLanguage(follower_.language());
}

} // namespace lang
