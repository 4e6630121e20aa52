#pragma once

#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/ui/dialog_script.h"
#include "tests/support/temp_dir.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace searchtest {

// A database named Data_Base on a fresh file with PRODUTO(ID, CODIGO, NOME, ATIVO):
//   1 A-1 Arroz 1 · 2 B-2 Batata 1 · 3 C-3 Café 0 · 4 D-4 Feijão d'água 1 · 5 E-5 Farinha 1
class SearchFixture {
public:
    SearchFixture();
    ~SearchFixture();

    // Runs Oracle SQL on the connection, outside the dialogs.
    void run(const QString& sql);

    testsupport::TempDir dir;
    std::unique_ptr<data::Connection> connection;
    std::unique_ptr<data::Database> database;
    ui::DialogScript script;
};

// Folder for the screenshots the tests leave to look at.
QString screenshotDir();

// The texts of one column of what a grid shows, top to bottom.
QStringList columnTexts(QWidget* grid, int column);

} // namespace searchtest
