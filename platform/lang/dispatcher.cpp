/*
 * Keeps the active language number and passes a change on to linked translators, which it does not
 * own. Linking and unlinking are carried out by Translator, which edits this list and its own back
 * pointer together. The destructor clears those back pointers, so a translator may outlive its
 * dispatcher.
 */
#include "platform/lang/dispatcher.h"

#include "platform/lang/translator.h"

namespace lang {

Dispatcher::Dispatcher(QStringList languageNames) : names_(std::move(languageNames)) {}

Dispatcher::~Dispatcher()
{
    for (Translator* translator : translators_)
        translator->dispatcher_ = nullptr;
}

int Dispatcher::languageCount() const
{
    return static_cast<int>(names_.size());
}

QString Dispatcher::languageName(int language) const
{
    return language >= 1 && language <= languageCount() ? names_.at(language - 1) : QString();
}

const QStringList& Dispatcher::languageNames() const
{
    return names_;
}

int Dispatcher::activeLanguage() const
{
    return active_;
}

void Dispatcher::setActiveLanguage(int language)
{
    if (language == active_)
        return;
    // Stored before the loop, so a translator linked by a listener during the switch picks up the
    // new number.
    active_ = language;
    // A copy: a translator's listener may link or unlink others while the switch runs.
    const QList<Translator*> linked = translators_;
    // The current list is checked before each call, since a listener may have destroyed a
    // translator the copy still points to.
    for (Translator* translator : linked)
        if (translators_.contains(translator))
            translator->setLanguage(language);
}

void Dispatcher::link(Translator* translator)
{
    if (translator)
        translator->link(this);
}

void Dispatcher::unlink(Translator* translator)
{
    if (translator && translator->dispatcher_ == this)
        translator->unlink();
}

const QList<Translator*>& Dispatcher::translators() const
{
    return translators_;
}

} // namespace lang
