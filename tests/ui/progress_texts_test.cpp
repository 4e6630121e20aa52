// The progress windows speak the library's language: the button, the pages counted and the count
// follow a dispatcher linked to their texts, as the library's data module links it.
#include "platform/lang/dispatcher.h"
#include "platform/ui/application.h"
#include "platform/ui/progress_dialog.h"
#include "platform/ui/progress_texts.h"

#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString cancelButtonText(QProgressDialog& dialog)
{
    const auto buttons = dialog.findChildren<QPushButton*>();
    return buttons.isEmpty() ? QString() : buttons.first()->text();
}

TEST(ProgressTextsTest, TheWindowFollowsTheLanguageItIsMadeIn)
{
    ui::Application app;
    lang::Dispatcher dispatcher;
    dispatcher.link(&ui::ProgressTexts::translator());
    struct Case {
        int language;
        const char* button;
        const char* label;
    };
    const Case cases[] = {
        {1, "Cancelar", "Páginas: 3 de 10"},
        {2, "Cancelar", "Páginas: 3 de 10"},
        {3, "Cancel", "Pages: 3 of 10"},
        {4, "Cancelar", "Páginas: 3 de 10"}, // a language with no texts keeps Portuguese
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        ui::ProgressDialog window(nullptr, QStringLiteral("Mapa"));
        window.progress().start(10, ui::ProgressTexts::pages());
        window.progress().step(3);
        EXPECT_EQ(cancelButtonText(window.dialog()), QString::fromUtf8(c.button));
        EXPECT_EQ(window.dialog().labelText(), QString::fromUtf8(c.label));
    }
    dispatcher.setActiveLanguage(1);
    dispatcher.unlink(&ui::ProgressTexts::translator());
}

} // namespace
