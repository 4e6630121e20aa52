/*
 * Stores texts per component and property and writes the current language's column into the object
 * tree under the root. A language change, direct or from a dispatcher, goes through setLanguage,
 * which records the number, applies the entries and then calls the listener. Named strings are
 * kept apart from the entries, so apply() skips them. The link to a dispatcher is held on both
 * sides, and link() and unlink() update both.
 */
#include "platform/lang/translator.h"

#include "platform/lang/dispatcher.h"

#include <QMetaProperty>
#include <QVariant>

namespace lang {

namespace {

bool hasProperty(const QObject* object, const char* name)
{
    return object->metaObject()->indexOfProperty(name) >= 0;
}

// The Qt property behind a property name of a translation entry.
QByteArray qtProperty(const QObject* object, const QObject* root, const QString& property)
{
    if (property.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0)
        return "toolTip";
    if (property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) {
        if (object == root && hasProperty(object, "windowTitle"))
            return "windowTitle";
        // Widgets have a windowTitle of their own, so it is tried last: a group box has to match
        // title before it.
        for (const char* name : {"text", "title", "windowTitle"})
            if (hasProperty(object, name))
                return name;
    }
    return property.toLatin1();
}

QString textIn(const QStringList& texts, int language)
{
    return language >= 1 && language <= texts.size() ? texts.at(language - 1) : QString();
}

} // namespace

Translator::Translator(QObject* root) : root_(root) {}

Translator::~Translator()
{
    unlink();
}

void Translator::setRoot(QObject* root)
{
    root_ = root;
}

QObject* Translator::root() const
{
    return root_;
}

void Translator::add(const QString& component, const QString& property, const QStringList& texts)
{
    entries_.append({component, property, texts});
}

void Translator::add(const QList<Entry>& entries)
{
    entries_.append(entries);
}

void Translator::addString(const QString& name, const QStringList& texts)
{
    // The empty property marks a named string; string() passes the same empty property to text()
    // to find it.
    strings_.append({name, QString(), texts});
}

const QList<Entry>& Translator::entries() const
{
    return entries_;
}

QString Translator::text(const QString& component, const QString& property, int language) const
{
    // The first match decides, even if its list is too short for the language and the result is
    // empty. Entries are searched before named strings.
    for (const QList<Entry>* list : {&entries_, &strings_})
        for (const Entry& entry : *list)
            if (entry.component == component && entry.property == property)
                return textIn(entry.texts, language);
    return {};
}

QString Translator::string(const QString& name) const
{
    return text(name, QString(), language_);
}

int Translator::language() const
{
    return language_;
}

void Translator::setLanguage(int language)
{
    if (language == language_)
        return;
    language_ = language;
    apply();
    // Called last, so a listener that reads string() or language() gets the new language.
    if (onLanguageChanged_)
        onLanguageChanged_(language);
}

void Translator::apply()
{
    for (const Entry& entry : entries_)
        applyEntry(entry);
}

void Translator::applyEntry(const Entry& entry) const
{
    // No column for this language: the texts stay as they are.
    if (language_ < 1 || language_ > entry.texts.size())
        return;
    QObject* target = find(entry.component);
    if (!target)
        return;
    target->setProperty(qtProperty(target, root_, entry.property).constData(), entry.texts.at(language_ - 1));
}

QObject* Translator::find(const QString& component) const
{
    if (!root_)
        return nullptr;
    // findChild searches descendants, not the object itself, so the root is matched here.
    if (component.isEmpty() || component == root_->objectName())
        return root_;
    return root_->findChild<QObject*>(component);
}

void Translator::setOnLanguageChanged(std::function<void(int)> listener)
{
    onLanguageChanged_ = std::move(listener);
}

void Translator::link(Dispatcher* dispatcher)
{
    if (dispatcher == dispatcher_)
        return;
    // Leaves the former dispatcher first, keeping a translator in one list at a time.
    unlink();
    dispatcher_ = dispatcher;
    if (!dispatcher)
        return;
    dispatcher->translators_.append(this);
    // Runs after both sides are linked; if the number is already current, no text is written and
    // no listener runs.
    setLanguage(dispatcher->activeLanguage());
}

void Translator::unlink()
{
    if (dispatcher_)
        dispatcher_->translators_.removeOne(this);
    dispatcher_ = nullptr;
}

Dispatcher* Translator::dispatcher() const
{
    return dispatcher_;
}

} // namespace lang
