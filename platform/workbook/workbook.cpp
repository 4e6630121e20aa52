/*
 * Keeps worksheet names in one list whose positions are the sheet indexes, and replays that list
 * into a new Writer at each open(). Names are checked before the list changes, so a refused one
 * leaves it as it was.
 */
#include "platform/workbook/workbook.h"

#include "platform/workbook/workbook_error.h"

namespace workbook {

Workbook::Workbook() : sheets_{QStringLiteral("Sheet1")} {}

QString Workbook::sheetName(int index) const
{
    checkIndex(index);
    return sheets_.at(index);
}

void Workbook::setSheetName(int index, const QString& name)
{
    checkIndex(index);
    const QString problem = Writer::sheetNameProblem(name);
    if (!problem.isEmpty())
        throw WorkbookError(problem);
    // The sheet itself is skipped, so a rename that changes only letter case is accepted.
    for (int i = 0; i < sheets_.size(); ++i)
        if (i != index && sheets_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            throw WorkbookError(QStringLiteral("The workbook has a sheet named \"%1\" already").arg(name));
    sheets_[index] = name;
}

int Workbook::addSheet()
{
    // Counting starts past the sheet count: with "Sheet1" and "Sheet3", n = 3 is taken and the new
    // sheet is "Sheet4".
    for (int n = sheetCount() + 1;; ++n) {
        const QString name = QStringLiteral("Sheet%1").arg(n);
        if (!sheets_.contains(name, Qt::CaseInsensitive)) {
            sheets_.append(name);
            return sheetCount() - 1;
        }
    }
}

void Workbook::clearSheet(int index)
{
    checkIndex(index);
}

std::unique_ptr<Writer> Workbook::open(Writer::Options options) const
{
    auto writer = std::make_unique<Writer>(fileName_, options);
    // Adding in list order makes the writer's indexes equal to the ones used here.
    for (const QString& name : sheets_)
        writer->addSheet(name);
    return writer;
}

void Workbook::checkIndex(int index) const
{
    if (index < 0 || index >= sheetCount())
        throw WorkbookError(QStringLiteral("The workbook has no sheet %1").arg(index));
}

} // namespace workbook
