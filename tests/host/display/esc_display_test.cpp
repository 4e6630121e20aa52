// Esc at a real display on the windows a clerk leaves with it: the host's create dialog, and the
// delivery map's manifest search and export window, each opened as a person does. (The map's
// own window, a report-parameter form, has no Esc of its own.)
#include "host/gui_main_window.h"
#include "tests/host/display/demo_host.h"

#include "tests/support/x_display.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using testsupport::XDisplay;

// Opens a window with `keys` (pressed in turn), then Esc: the window goes, the one under it
// is back in front.
void escCloses(XDisplay& person, const QStringList& keys, const QString& title, const QString& under)
{
    SCOPED_TRACE(title.toStdString());
    for (const QString& key : keys)
        person.key(key);
    const QPointer<QWidget> window = person.waitForWindow(title);
    ASSERT_TRUE(window);
    person.key(QStringLiteral("Escape"));
    EXPECT_TRUE(person.waitFor([&] { return !window || !window->isVisible(); })) << "Esc did not close it";
    EXPECT_TRUE(person.waitForWindow(under));
}

TEST(EscDisplay, EscClosesTheWindowsThatCloseOnEsc)
{
    hosttest::DemoHost demo;
    ASSERT_TRUE(demo.start());
    host::GuiMainWindow& main = demo.window();
    const QString host = QStringLiteral("ERP Expedição");
    const QString map = QStringLiteral("Mapa de Entregas");
    // The map's own window stays until its Sair; the steps' end closes it.

    XDisplay::drive([&](XDisplay& person) {
        ASSERT_TRUE(person.waitForWindow(host));
        escCloses(person, {QStringLiteral("ctrl+n")}, QStringLiteral("Criar banco de dados"), host);

        person.key(QStringLiteral("alt+r"));
        person.key(QStringLiteral("m"));
        const QPointer<QWidget> mapWindow = person.waitForWindow(map);
        ASSERT_TRUE(mapWindow);
        for (const auto& [name, digits] : {std::pair{"edtDataInicial", "05032024"}, std::pair{"edtDataFinal", "07032024"}}) {
            person.click(person.gui([&] { return mapWindow->findChild<QLineEdit*>(QLatin1String(name)); }));
            person.key(QStringLiteral("Home"));
            person.type(QLatin1String(digits));
        }
        person.click(person.gui([&] { return mapWindow->findChild<QPlainTextEdit*>(QStringLiteral("edtRomaneio")); }));
        escCloses(person, {QStringLiteral("F3")}, QStringLiteral("Pesquisa"), map);
        escCloses(person, {QStringLiteral("alt+x")}, QStringLiteral("Exportar"), map);
        person.screenshot(mapWindow, QStringLiteral("host/display/esc_delivery_map"));
    });
}

} // namespace
