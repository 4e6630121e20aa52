// The language dispatcher and the translation components linked to it.
#include "platform/lang/dispatcher.h"
#include "platform/lang/translator.h"

#include <QAction>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A report window's toolbar in the three languages, as a form's translation table gives it.
struct ReportWindow {
    // Declared before translator, which is given its address. Members are destroyed in reverse, so
    // the translator goes while the form still exists, and the form then deletes the buttons and
    // the action as its children.
    QWidget form;
    QPushButton* visualiza;
    QPushButton* sair;
    QAction* sair1;
    lang::Translator translator{&form};

    ReportWindow()
    {
        form.setObjectName("F_Print_Form5");
        form.setWindowTitle("Relatorio");
        visualiza = new QPushButton("&Visualiza", &form);
        visualiza->setObjectName("B_Visualiza");
        visualiza->setToolTip("Exibir o relatório em vídeo");
        sair = new QPushButton("&Sair", &form);
        sair->setObjectName("B_Sair");
        sair1 = new QAction("&Sair", &form);
        sair1->setObjectName("Sair1");
        // Rows find a component by its object name, an empty name meaning the form itself, and
        // give the texts for languages 1, 2 and 3 in that order.
        translator.add({
            {"", "Caption", {"Relatorio", "Reporte", "Report"}},
            {"B_Visualiza", "Caption", {"&Visualiza", "&Ver", "&View"}},
            {"B_Visualiza", "Hint", {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"}},
            {"B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"}},
            {"Sair1", "text", {"&Sair", "&Salir", "E&xit"}},
            {"B_Missing", "Caption", {"a", "b", "c"}},  // a component the form does not have
        });
        translator.addString("Warning", {"Warning", "Advertencia", "Warning"});
    }

    // The order has to match the three lists below, which are compared with it as a whole.
    QStringList texts() const
    {
        return {form.windowTitle(), visualiza->text(), visualiza->toolTip(), sair->text(), sair1->text()};
    }
};

const QStringList kPortuguese{"Relatorio", "&Visualiza", "Exibir o relatório em vídeo", "&Sair", "&Sair"};
const QStringList kSpanish{"Reporte", "&Ver", "Vea el informe en video", "&Salir", "&Salir"};
const QStringList kEnglish{"Report", "&View", "View the report on video", "E&xit", "E&xit"};

TEST(Dispatcher, StartsInPortugueseWithThreeNamedLanguages)
{
    lang::Dispatcher dispatcher;
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    EXPECT_EQ(dispatcher.languageNames(), (QStringList{"Portuguese", "Spanish", "English"}));
    EXPECT_EQ(dispatcher.languageName(3), "English");
    // A number past the last language gives an empty name, not an error.
    EXPECT_EQ(dispatcher.languageName(4), "");
}

TEST(Dispatcher, SwitchesEveryLinkedTranslatorAtOnce)
{
    lang::Dispatcher dispatcher;
    ReportWindow first;
    ReportWindow second;
    ReportWindow unlinked;
    dispatcher.link(&first.translator);
    // Linked from the translator's side this time; it has to have the same effect as
    // dispatcher.link above.
    second.translator.link(&dispatcher);

    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(first.texts(), kEnglish);
    EXPECT_EQ(second.texts(), kEnglish);
    EXPECT_EQ(unlinked.texts(), kPortuguese);

    dispatcher.unlink(&second.translator);
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(first.texts(), kSpanish);
    // Unlinking stops later switches but does not undo earlier ones, so second stays in English
    // while first moves on to Spanish.
    EXPECT_EQ(second.texts(), kEnglish);
    EXPECT_EQ(first.translator.string("Warning"), "Advertencia");
}

TEST(Dispatcher, TranslatorLinkedLaterTakesTheActiveLanguage)
{
    lang::Dispatcher dispatcher;
    dispatcher.setActiveLanguage(2);
    ReportWindow window;
    int changes = 0;
    // Set before linking, so that it counts the change that link itself causes: the 1 expected
    // below.
    window.translator.setOnLanguageChanged([&](int) { ++changes; });
    dispatcher.link(&window.translator);
    EXPECT_EQ(window.texts(), kSpanish);
    EXPECT_EQ(changes, 1);
}

TEST(Dispatcher, SameLanguageAgainChangesNothing)
{
    lang::Dispatcher dispatcher;
    ReportWindow window;
    dispatcher.link(&window.translator);
    dispatcher.setActiveLanguage(3);
    // A text that no row contains: applying English again would replace it with "E&xit", so its
    // survival shows that nothing was applied.
    window.sair->setText("changed by the form");
    int changes = 0;
    window.translator.setOnLanguageChanged([&](int) { ++changes; });

    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(window.sair->text(), "changed by the form");
    EXPECT_EQ(changes, 0);
}

TEST(Dispatcher, LanguageOutsideTheKnownOnesIsHandedOnUnchanged)
{
    lang::Dispatcher dispatcher;
    ReportWindow window;
    dispatcher.link(&window.translator);
    dispatcher.setActiveLanguage(3);
    // Languages are numbered from 1 to 3, so 7 lies past the end and 0 and -1 before the start.
    for (int language : {7, 0, -1}) {
        SCOPED_TRACE(language);
        dispatcher.setActiveLanguage(language);
        EXPECT_EQ(dispatcher.activeLanguage(), language);
        EXPECT_EQ(window.translator.language(), language);
        EXPECT_EQ(window.texts(), kEnglish);  // no texts for it: the last ones stay
        // Unlike the component texts, a named string does not fall back on the last language: it
        // is empty when the active one has no text.
        EXPECT_EQ(window.translator.string("Warning"), "");
    }
    // A known language translates again, so the unknown ones broke neither the link nor the table.
    dispatcher.setActiveLanguage(1);
    EXPECT_EQ(window.texts(), kPortuguese);
}

TEST(Dispatcher, EitherSideMayGoFirst)
{
    // Held by pointer so that it can be destroyed while a window is still alive; a plain local
    // declared first would be destroyed last.
    auto dispatcher = std::make_unique<lang::Dispatcher>();
    {
        ReportWindow window;
        dispatcher->link(&window.translator);
        EXPECT_EQ(dispatcher->translators().size(), 1);
    }
    EXPECT_TRUE(dispatcher->translators().isEmpty());  // a freed form unlinks itself

    ReportWindow window;
    dispatcher->link(&window.translator);
    dispatcher.reset();
    // The dying dispatcher has to clear this pointer, since window outlives it and would otherwise
    // keep the address of a freed object.
    EXPECT_EQ(window.translator.dispatcher(), nullptr);
}

} // namespace
