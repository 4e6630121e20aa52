// Every test executable runs inside a QApplication on the offscreen platform, so widgets,
// fonts, printers and the clipboard work without a display. Its settings (and those of every
// erp-host it starts) live in a configuration folder of its own, never in the user's: a test
// that saves a language or a printer queue cannot change what another test, running beside it,
// or the person at the machine reads. The database engines are installed as the host installs them.
#include "platform/data/drivers/builtin_drivers.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir configHome;
    if (configHome.isValid())
        qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QApplication app(argc, argv);
    data::BuiltinDrivers::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
