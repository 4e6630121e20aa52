/*
 * Runs the SQL of a dataset and keeps its rows, the current position and the edits made to them.
 * open() runs the statements and install() builds the fields from the result; with fetch on
 * demand, fetchMore() reads the open cursor further as navigation or counting needs it. A row
 * window drops rows behind the reading position, while heldCurrent_ keeps the current one
 * readable. Edits go to editBuffer_, and post() moves them to rows_ while originals_ keeps what
 * was read. The window, fetching and cached update settings must be made before open().
 */
#include "platform/data/query.h"

#include "platform/data/connection.h"
#include "platform/data/data_source.h"
#include "platform/data/database.h"
#include "platform/error/database_error.h"
#include "platform/data/dialect/translator.h"
#include "platform/data/statement_runner.h"
#include "platform/data/stored_date.h"
#include "platform/data/session.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace data {

namespace {

const QString kClosedDataset = QStringLiteral("Cannot perform this operation on a closed dataset");
const QString kOpenDataset = QStringLiteral("Cannot perform this operation on an open dataset");
const QString kReadOnly = QStringLiteral("Cannot modify a read-only dataset");

bool declaredAsDate(const QString& declared)
{
    const QString upper = declared.toUpper();
    return upper.startsWith(QLatin1String("DATE")) || upper.startsWith(QLatin1String("TIMESTAMP"));
}

bool declaredAsText(const QString& declared)
{
    const QString upper = declared.toUpper();
    return upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("TEXT"))
           || upper.contains(QLatin1String("CLOB"));
}


// How a column's text values read, decided once per statement from its declared type.
enum class TextKind { Text, Date, ByShape };

TextKind textKindOf(const QString& declared)
{
    // Text is tested first, so a declared text column is not examined for dates. A type that is
    // neither, including the empty one of an expression, leaves the choice to the shape of the
    // value.
    if (declaredAsText(declared))
        return TextKind::Text;
    return declaredAsDate(declared) ? TextKind::Date : TextKind::ByShape;
}

// "dddd-dd-dd dd:dd:dd", the form dates are stored in.
bool hasStoredDateShape(const QString& text)
{
    // Only the form is tested: 2024-99-99 00:00:00 passes, so the caller must still check that the
    // date parses.
    if (text.size() != 19)
        return false;
    for (qsizetype i = 0; i < 19; ++i) {
        const char16_t c = text[i].unicode();
        switch (i) {
        case 4:
        case 7:
            if (c != u'-')
                return false;
            break;
        case 10:
            if (c != u' ')
                return false;
            break;
        case 13:
        case 16:
            if (c != u':')
                return false;
            break;
        default:
            if (c < u'0' || c > u'9')
                return false;
        }
    }
    return true;
}

// Dates are stored as ISO text: a DATE column, or an expression giving exactly that form
// (SYSDATE, TRUNC(...)), reads as a date-time. Declared text columns keep their text.
QVariant fromEngine(const QVariant& raw, TextKind kind)
{
    if (kind == TextKind::Text || raw.typeId() != QMetaType::QString)
        return raw;
    const QString text = raw.toString();
    if (kind == TextKind::Date || hasStoredDateShape(text)) {
        // Text that does not parse stays as it was read, even in a date column, so the value is
        // not lost.
        const QDateTime parsed = StoredDate::fromText(text);
        if (parsed.isValid())
            return parsed;
    }
    return raw;
}

// How each column reads is decided once per statement from its declared type, not per value.
// Lists hold the same date in row after row: a column's text that equals the one before it
// takes the value read for that one.
void convertRows(RowBuffer& rows, const QStringList& declaredTypes, int from = 0)
{
    struct Column {
        int index;
        TextKind kind;
        QString lastText;
        QVariant lastValue;
    };
    std::vector<Column> converted; // the columns whose text may be a date
    const int width = std::min(rows.columns(), int(declaredTypes.size()));
    for (int c = 0; c < width; ++c)
        if (const TextKind kind = textKindOf(declaredTypes.at(c)); kind != TextKind::Text)
            converted.push_back({c, kind, {}, {}});
    if (converted.empty())
        return;
    for (int r = from; r < rows.rowCount(); ++r) {
        for (Column& column : converted) {
            QVariant& value = rows.at(r, column.index);
            if (value.typeId() != QMetaType::QString)
                continue;
            const QString& text = *static_cast<const QString*>(value.constData());
            // An invalid lastValue marks a column that has not remembered a text yet, so an empty
            // first text is not taken for a repeat.
            if (column.lastValue.isValid() && text == column.lastText) {
                value = column.lastValue;
                continue;
            }
            // `text` refers to the string inside `value`, so it must be remembered before `value`
            // is replaced.
            column.lastText = text;
            value = fromEngine(value, column.kind);
            column.lastValue = value;
        }
    }
}

Field::Type typeOf(const QString& declared, const RowBuffer& rows, int column)
{
    if (declaredAsDate(declared))
        return Field::Type::DateTime;
    // An integer does not settle the type, since a later row may hold a double: 25 followed by 1.5
    // gives Float. Nulls are passed over. The rows examined are those read when the query opens,
    // so packets fetched later have no say.
    bool integer = false;
    for (int r = 0; r < rows.rowCount(); ++r) {
        switch (rows.at(r, column).typeId()) {
        case QMetaType::Double:
            return Field::Type::Float;
        case QMetaType::LongLong:
            integer = true;
            break;
        case QMetaType::QDateTime:
            return Field::Type::DateTime;
        case QMetaType::QByteArray:
            return Field::Type::Blob;
        case QMetaType::QString:
            return Field::Type::String;
        default:
            break;
        }
    }
    if (integer)
        return Field::Type::Integer;
    // Reached when no row gave a type, for instance with no rows or only nulls. The declared name
    // decides, and an unknown one becomes String.
    const QString upper = declared.toUpper();
    if (upper.contains(QLatin1String("INT")))
        return Field::Type::Integer;
    if (upper.contains(QLatin1String("NUM")) || upper.contains(QLatin1String("REAL"))
        || upper.contains(QLatin1String("FLOA")) || upper.contains(QLatin1String("DOUB")))
        return Field::Type::Float;
    if (upper.contains(QLatin1String("BLOB")))
        return Field::Type::Blob;
    return Field::Type::String;
}

bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool hasLowerAscii(const QString& text)
{
    for (const QChar c : text)
        if (c >= u'a' && c <= u'z')
            return true;
    return false;
}

// Brings an edited value to the kinds the rows hold: an int becomes qint64, a float double, and a
// QDate the date-time at its midnight. Other types pass unchanged.
QVariant normalized(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QVariant(value.toLongLong());
    case QMetaType::Float:
        return QVariant(value.toDouble());
    default:
        return value;
    }
}

} // namespace

Query::Query(Session& session) : session_(&session) {}

Query::Query() : Query(Session::defaultSession()) {}

Query::~Query()
{
    // Closing comes first, so the sources see the query inactive before they hear it is gone. The
    // list is emptied before the loop, so a source that detaches in response does not alter what
    // is being walked.
    close();
    for (DataSource* source : std::exchange(dataSources_, {}))
        source->queryDestroyed();
}

void Query::setDatabaseName(const QString& name)
{
    if (active())
        throw DatabaseError(kOpenDataset);
    databaseName_ = name;
}

void Query::setSql(const QStringList& lines)
{
    // Names first: a text the dialect refuses leaves the query as it was.
    const QStringList names = dialect::parameterNames(lines.join(u'\n'));
    close();
    sql_ = lines;
    sqlText_ = lines.join(u'\n');
    // Values carry over by name without regard to case: :ID in the new text keeps what was set for
    // :id. params_ must stay untouched until the loop ends, since findParam() searches it.
    std::vector<Param> rebuilt;
    for (const QString& name : names) {
        rebuilt.emplace_back(name);
        if (const Param* old = findParam(name))
            rebuilt.back().assignValue(*old);
    }
    params_ = std::move(rebuilt);
}

void Query::addSql(const QString& line) { setSql(QStringList(sql_) << line); }

Param* Query::findParam(const QString& name)
{
    for (Param& param : params_)
        if (param.name().compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    return nullptr;
}

Param& Query::paramByName(const QString& name)
{
    if (Param* param = findParam(name))
        return *param;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

Database& Query::resolveDatabase() const
{
    if (databaseName_.isEmpty())
        throw DatabaseError(QStringLiteral("Database name missing"));
    return session_->database(databaseName_);
}

void Query::runStatements(Connection& connection, ResultSet* header)
{
    rowsAffected_ = 0;
    rows_.clear();
    StatementRunner::TakeLast readLast;
    std::int64_t lastChanged = 0;
    if (header)
        readLast = [&](const QString& sql, const QVariantList& values) {
            if (!fetchOnDemand_) {
                lastChanged = connection.executeInto(sql, values, *header, rows_);
                return;
            }
            cursor_ = connection.openCursor(sql, values, *header);
            // The first packet is read at once because install() derives field types from it. A
            // cursor that ends within it is dropped; a null cursor_ means that nothing more can be
            // fetched.
            cursor_->fetch(kPacketRecords, rows_);
            if (cursor_->done())
                cursor_.reset();
        };
    rowsAffected_ = StatementRunner::run(
        connection, sqlText(), [this](const QString& name) { return paramByName(name).engineValue(); }, header,
        readLast);
    // lastChanged is kept apart because the lambda works on behalf of run(), whose result
    // overwrites rowsAffected_; a count added there would be lost.
    rowsAffected_ += lastChanged;
}

void Query::open()
{
    if (active())
        return;
    Database& database = resolveDatabase();
    ResultSet header;
    try {
        runStatements(database.connectionForQuery(), &header);
    } catch (...) {
        // The failure may come after the cursor was opened or some rows were read. Both are
        // dropped, so the query stays closed and empty.
        cursor_.reset();
        rows_.clear();
        throw;
    }
    if (header.columns.isEmpty()) {
        cursor_.reset();
        rows_.clear();
        throw DatabaseError(QStringLiteral("Error creating cursor handle"));
    }
    for (DataSource* source : dataSources_)
        source->queryAboutToReset();
    install(header);
    database_ = &database;
    database.addDataset(*this);
    for (DataSource* source : dataSources_)
        source->queryActiveChanged(true);
    if (afterOpen_)
        afterOpen_(*this);
}

void Query::install(const ResultSet& header)
{
    // Dates are converted before the fields are made, because typeOf() looks for a QDateTime among
    // the values.
    convertRows(rows_, header.declaredTypes);
    declaredTypes_ = header.declaredTypes;
    shownCount_ = rows_.rowCount();
    counted_ = -1;
    heldCurrent_.clear();
    fields_.clear();
    for (int c = 0; c < header.columns.size(); ++c)
        fields_.push_back(std::unique_ptr<Field>(new Field(
            *this, c, header.columns.at(c), header.declaredTypes.at(c), typeOf(header.declaredTypes.at(c), rows_, c))));
    indexFieldNames();
    originals_.clear();
    editBuffer_.clear();
    // A new generation makes bookmarks from an earlier open invalid, even where their row numbers
    // exist again.
    ++generation_;
    state_ = State::Browse;
    // Row numbers start at 0, and -1 stands for no current row. An empty result is at both ends at
    // once.
    current_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
}

void Query::close()
{
    if (!active())
        return;
    for (DataSource* source : dataSources_)
        source->queryAboutToReset();
    state_ = State::Inactive;
    cursor_.reset();
    rows_.clear();
    shownCount_ = 0;
    counted_ = -1;
    heldCurrent_.clear();
    fields_.clear();
    fieldIndex_.clear();
    originals_.clear();
    editBuffer_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    if (database_)
        database_->removeDataset(*this);
    database_ = nullptr;
    for (DataSource* source : dataSources_)
        source->queryActiveChanged(false);
}

void Query::execSql()
{
    if (active())
        throw DatabaseError(kOpenDataset);
    runStatements(resolveDatabase().connectionForQuery(), nullptr);
}

void Query::requireActive() const
{
    if (!active())
        throw DatabaseError(kClosedDataset);
}

int Query::recordCount() const
{
    requireActive();
    // With a window and a count statement, a separate query gives the count, so asking for it does
    // not read the rows to the end. Otherwise the rest is fetched and the rows read are counted,
    // including those a window has let go.
    if (rowWindow_ > 0 && cursor_ && !countSql_.isEmpty()) {
        // Counting is the statement's work: the rows are read as the reader reaches them.
        if (counted_ < 0)
            const_cast<Query*>(this)->countRows();
        return counted_;
    }
    fetchAll();
    return rows_.rowCount();
}

void Query::countRows()
{
    // A second query on the same session runs countSql_, taking over the parameters whose names it
    // shares with this one. Its first field is the count.
    Query count(*session_);
    count.setDatabaseName(databaseName_);
    count.setSql(countSql_);
    for (const Param& param : params_)
        if (Param* same = count.findParam(param.name()))
            same->assignValue(param);
    count.open();
    counted_ = int(count.field(0).asInteger());
    checkCount();
}

void Query::checkCount() const
{
    if (counted_ < 0)
        return;
    // With 120 counted, a 121st row is an error at once, while too few, say 118, can be told only
    // when the cursor has ended.
    if (rows_.rowCount() > counted_ || (!cursor_ && rows_.rowCount() != counted_))
        throw DatabaseError(QStringLiteral("The rows of the query changed while it was read: %1 counted, %2 read")
                                .arg(counted_)
                                .arg(rows_.rowCount()));
}

void Query::setRowWindow(int rows, const QStringList& countSql)
{
    if (active())
        throw DatabaseError(kOpenDataset);
    rowWindow_ = std::max(rows, 0);
    countSql_ = rowWindow_ > 0 ? countSql : QStringList();
    if (rowWindow_ > 0)
        fetchOnDemand_ = true;
}

bool Query::holdsRow(int row) const
{
    return active() && (rows_.holds(row) || (row == current_ && !heldCurrent_.isEmpty()));
}

void Query::letGoBehind()
{
    // Row numbers do not shift when rows go: with 700 read and a window of 500, rows 0 to 199 are
    // dropped.
    const int before = rows_.rowCount() - rowWindow_;
    if (rowWindow_ <= 0 || before <= rows_.firstHeld())
        return;
    // A current row about to go, say 50, is copied first so its values stay readable. If it went
    // in an earlier pass, the copy made then is kept.
    if (current_ >= 0 && current_ < before && rows_.holds(current_))
        heldCurrent_ = rows_.row(current_);
    rows_.dropBefore(before);
    if (rows_.holds(current_))
        heldCurrent_.clear();
}

void Query::setFetchOnDemand(bool on)
{
    if (active())
        throw DatabaseError(kOpenDataset);
    fetchOnDemand_ = on;
}

bool Query::fetchMore(int count)
{
    if (!cursor_ || count <= 0)
        return false;
    // The rows go straight to the end of the buffer; the data sources count them once told.
    const int first = rows_.rowCount();
    try {
        cursor_->fetch(count, rows_);
    } catch (...) {
        // The cursor is given up after a failed read, so later calls return false; the rows read
        // before stay.
        cursor_.reset();
        throw;
    }
    if (cursor_->done())
        cursor_.reset();
    // Checked after a finished cursor is dropped, because a count that falls short is an error
    // only at the end.
    checkCount();
    if (rows_.rowCount() == first)
        return false;
    convertRows(rows_, declaredTypes_, first);
    // The sources hear the new range before shownCount_ grows, and are told again after the rows
    // behind the window are gone. The two notices form a pair around the change.
    for (DataSource* source : dataSources_)
        source->queryRowsAboutToBeFetched(first, rows_.rowCount() - 1);
    shownCount_ = rows_.rowCount();
    letGoBehind();
    for (DataSource* source : dataSources_)
        source->queryRowsFetched();
    return true;
}

void Query::fetchAll() const
{
    // Counting needs every row: the rest is read now. The rows read are the query's state as
    // a grid sees it, not a change of its logical content.
    auto* self = const_cast<Query*>(this);
    while (self->fetchMore(10 * kPacketRecords)) {
    }
}

int Query::recNo() const { return active() ? current_ : -1; }

void Query::moveTo(int row)
{
    if (state_ == State::Edit)
        post();
    if (row != current_) {
        // With a row window, going back past the rows held is refused: first() fails once row 0
        // has been dropped, unless that is still the current row.
        if (row >= 0 && !rows_.holds(row))
            throw DatabaseError(QStringLiteral("Record not found: the query holds only its last rows read"));
        heldCurrent_.clear();
    }
    current_ = row;
    afterScroll();
}

void Query::first()
{
    requireActive();
    moveTo(rows_.isEmpty() ? -1 : 0);
    bof_ = true;
    eof_ = rows_.isEmpty();
}

void Query::last()
{
    requireActive();
    fetchAll();
    moveTo(rows_.rowCount() - 1);
    bof_ = rows_.isEmpty();
    eof_ = true;
}

void Query::next()
{
    requireActive();
    if (current_ + 1 >= rows_.rowCount())
        fetchMore();
    if (current_ + 1 < rows_.rowCount()) {
        moveTo(current_ + 1);
        bof_ = false;
    } else {
        if (state_ == State::Edit)
            post();
        // The step past the last row sets eof_, not reaching that row: with a single row, next()
        // leaves current_ at 0 and sets eof_, which ends a loop that tests it.
        eof_ = true;
    }
}

void Query::prior()
{
    requireActive();
    if (current_ > 0) {
        moveTo(current_ - 1);
        eof_ = false;
    } else {
        if (state_ == State::Edit)
            post();
        bof_ = true;
    }
}

void Query::afterScroll()
{
    for (DataSource* source : dataSources_)
        source->queryScrolled(current_);
}

Field& Query::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw DatabaseError(QStringLiteral("Field index out of range: %1").arg(index));
    return *fields_[size_t(index)];
}

void Query::indexFieldNames()
{
    fieldIndex_.clear();
    for (const auto& field : fields_) {
        if (!isAscii(field->name())) {
            // One non-ASCII name empties the whole index, and findField() then compares the names
            // one by one.
            fieldIndex_.clear();
            return;
        }
        const QString key = field->name().toUpper();
        if (!fieldIndex_.contains(key)) // the first of a name wins
            fieldIndex_.insert(key, field->index());
    }
}

Field* Query::findField(const QString& name)
{
    // An ASCII name matches an ASCII name without regard to case exactly when their upper
    // cases are equal; other names may fold onto ASCII letters and are compared one by one.
    // A name written as the index keeps it (upper case, as layouts name their fields) is found
    // at once.
    if (const auto it = fieldIndex_.constFind(name); it != fieldIndex_.cend())
        return fields_[size_t(*it)].get();
    if (!fieldIndex_.isEmpty() && isAscii(name)) {
        // With a filled index a miss is final, so an absent ASCII name needs no scan. The upper
        // case copy is made only when the name has a lower case letter.
        const auto it = fieldIndex_.constFind(hasLowerAscii(name) ? name.toUpper() : name);
        return it == fieldIndex_.cend() ? nullptr : fields_[size_t(*it)].get();
    }
    for (const auto& field : fields_)
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

Field& Query::fieldByName(const QString& name)
{
    if (Field* found = findField(name))
        return *found;
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const auto& field : fields_)
        names << field->name();
    return names;
}

Query::Bookmark Query::bookmark() const
{
    if (!active() || current_ < 0)
        return {};
    return {generation_, current_};
}

Query::Bookmark Query::bookmarkAt(int row) const
{
    if (!active() || row < 0)
        return {};
    return {generation_, row};
}

bool Query::bookmarkValid(const Bookmark& bookmark) const
{
    // After counting, a row not yet fetched is valid too: with 120 counted and 50 read, row 100
    // passes, and gotoBookmark() reads forward to it through setRecNo().
    const int rows = counted_ >= 0 ? counted_ : rows_.rowCount();
    return active() && !bookmark.isNull() && bookmark.generation == generation_ && bookmark.row >= 0
           && bookmark.row < rows;
}

void Query::gotoBookmark(const Bookmark& bookmark)
{
    requireActive();
    if (!bookmarkValid(bookmark))
        throw DatabaseError(QStringLiteral("Record not found"));
    setRecNo(bookmark.row);
}

void Query::setRecNo(int row)
{
    requireActive();
    // Reads forward until the row is there or the rows run out. A row behind the window passes the
    // range check below and is refused by moveTo().
    while (row >= rows_.rowCount() && fetchMore()) {
    }
    if (row < 0 || row >= rows_.rowCount())
        throw DatabaseError(QStringLiteral("Record not found"));
    moveTo(row);
    bof_ = eof_ = false;
}

void Query::setCachedUpdates(bool on)
{
    if (active())
        throw DatabaseError(kOpenDataset);
    cachedUpdates_ = on;
}

void Query::edit()
{
    requireActive();
    if (state_ == State::Edit)
        return;
    // A window rules out editing, since post() and cancelUpdates() need the rows they change to be
    // in the buffer.
    if (!cachedUpdates_ || rowWindow_ > 0)
        throw DatabaseError(kReadOnly);
    if (current_ < 0)
        throw DatabaseError(QStringLiteral("Cannot edit an empty dataset"));
    editBuffer_ = rows_.row(current_);
    state_ = State::Edit;
}

void Query::post()
{
    if (state_ != State::Edit)
        return;
    // Only a real change is recorded, and the original just once: a value edited from A to B and
    // later to C keeps A for cancelUpdates().
    if (const QVariantList read = rows_.row(current_); editBuffer_ != read) {
        if (!originals_.contains(current_))
            originals_.insert(current_, read);
        rows_.setRow(current_, editBuffer_);
    }
    editBuffer_.clear();
    // The state returns to Browse before the notice, so a source that reads in response gets the
    // values from rows_ and not the emptied buffer.
    state_ = State::Browse;
    rowChanged(current_);
}

void Query::cancel()
{
    if (state_ != State::Edit)
        return;
    editBuffer_.clear();
    state_ = State::Browse;
    rowChanged(current_);
}

void Query::cancelUpdates()
{
    // An edit in progress is ended first, without being posted. The originals are taken out before
    // the loop, so a source told of a restored row finds none still pending.
    cancel();
    const QHash<int, QVariantList> originals = std::exchange(originals_, {});
    for (auto it = originals.cbegin(); it != originals.cend(); ++it) {
        rows_.setRow(it.key(), it.value());
        rowChanged(it.key());
    }
}

QVariant Query::currentValue(int column) const
{
    // The edit buffer comes first, so unposted changes are visible. A current row that the window
    // has let go is read from its copy.
    if (state_ == State::Edit)
        return editBuffer_.at(column);
    if (current_ < 0)
        return {};
    if (!rows_.holds(current_))
        return heldCurrent_.value(column);
    return rows_.at(current_, column);
}

void Query::setCurrentValue(int column, const QVariant& value)
{
    if (state_ != State::Edit)
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    editBuffer_[column] = normalized(value);
    rowChanged(current_);
}

QVariant Query::valueAt(int row, int column) const
{
    // Cells outside the rows read, and rows the window has let go, give an invalid QVariant, which
    // counts as null; no error is raised.
    if (row < 0 || row >= rows_.rowCount() || column < 0 || column >= fieldCount())
        return {};
    if (state_ == State::Edit && row == current_)
        return editBuffer_.at(column);
    if (!rows_.holds(row))
        return row == current_ ? heldCurrent_.value(column) : QVariant();
    return rows_.at(row, column);
}

void Query::rowChanged(int row)
{
    for (DataSource* source : dataSources_)
        source->queryRowChanged(row);
}

} // namespace data
