#pragma once

#include "platform/lang/lang_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace lang {

class Dispatcher;

// One text per language (index 0 = language 1).
struct ERP_LANG_EXPORT Entry {
    QString component;  // objectName under the root; empty or the root's name: the root itself
    QString property;   // a Qt property ("text", "toolTip", "windowTitle") or "Caption"/"Hint"
    QStringList texts;
};

// A form's translation component: per component and property, the text of each language.
// Switching the language writes the texts into the object tree under the root. Properties it
// holds no entry for are never touched. "Caption" means the window title of the root and the
// text (or title) of any other component; "Hint" means the tool tip.
//
// Named strings (texts that are no property, such as message box captions) are read with
// string() and applied by whoever listens with setOnLanguageChanged().
class ERP_LANG_EXPORT Translator {
public:
    explicit Translator(QObject* root = nullptr);
    ~Translator();  // unlinks from its dispatcher
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    void setRoot(QObject* root);
    QObject* root() const;

    void add(const QString& component, const QString& property, const QStringList& texts);
    void add(const QList<Entry>& entries);
    void addString(const QString& name, const QStringList& texts);
    const QList<Entry>& entries() const;

    // Text of an entry or named string in a language; empty when there is none.
    QString text(const QString& component, const QString& property, int language) const;
    QString string(const QString& name) const;  // in the current language

    // The current language. A language outside the known texts becomes current but leaves
    // every text as it is; switching to the current language changes nothing.
    int language() const;
    void setLanguage(int language);
    // Writes the current language's texts again (after the form built more components).
    void apply();

    void setOnLanguageChanged(std::function<void(int language)> listener);

    void link(Dispatcher* dispatcher);  // switches to its active language at once
    void unlink();
    Dispatcher* dispatcher() const;

private:
    friend class Dispatcher;
    QObject* find(const QString& component) const;
    void applyEntry(const Entry& entry) const;

    QPointer<QObject> root_;
    QList<Entry> entries_;
    QList<Entry> strings_;
    int language_ = 1;
    Dispatcher* dispatcher_ = nullptr;
    std::function<void(int)> onLanguageChanged_;
};

} // namespace lang
