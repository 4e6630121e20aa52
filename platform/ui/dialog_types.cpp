/*
 * Maps between buttons, results and their plain names. One table pairs each button flag with its
 * result; the lookups in both directions and the listing of a set walk it from the top, so its
 * order is also the order in which buttons are shown. The names come from switches apart from that
 * table, so a new result needs an entry in both places.
 */
#include "platform/ui/dialog_types.h"

#include <QList>

#include <array>
#include <utility>

namespace ui {

namespace {

// Display order of the buttons and the answer each one gives.
constexpr std::array<std::pair<Button, Result>, 12> kButtons{{
    {Button::OK, Result::OK},
    {Button::Cancel, Result::Cancel},
    {Button::Abort, Result::Abort},
    {Button::Retry, Result::Retry},
    {Button::Ignore, Result::Ignore},
    {Button::Yes, Result::Yes},
    {Button::No, Result::No},
    {Button::All, Result::All},
    {Button::NoToAll, Result::NoToAll},
    {Button::YesToAll, Result::YesToAll},
    {Button::Close, Result::Close},
    {Button::Help, Result::Help},
}};

} // namespace

// Takes a single flag; a combination such as Yes|No equals no entry and gives None.
Result resultOf(Button button)
{
    for (const auto& [b, r] : kButtons)
        if (b == button)
            return r;
    return Result::None;
}

// OK also comes back for a number outside the table, so a caller that must tell a real OK from the
// fallback turns the button back with resultOf() and compares.
Button buttonOf(Result result)
{
    for (const auto& [b, r] : kButtons)
        if (r == result)
            return b;
    return Button::OK;
}

QList<Button> buttonList(Buttons buttons)
{
    QList<Button> list;
    // The set Yes|Cancel comes out as Cancel, Yes, since the table decides the order.
    for (const auto& entry : kButtons)
        if (buttons.testFlag(entry.first))
            list.append(entry.first);
    return list;
}

QString resultName(Result result)
{
    switch (result) {
    case Result::None: return QStringLiteral("None");
    case Result::OK: return QStringLiteral("OK");
    case Result::Cancel: return QStringLiteral("Cancel");
    case Result::Abort: return QStringLiteral("Abort");
    case Result::Retry: return QStringLiteral("Retry");
    case Result::Ignore: return QStringLiteral("Ignore");
    case Result::Yes: return QStringLiteral("Yes");
    case Result::No: return QStringLiteral("No");
    case Result::All: return QStringLiteral("All");
    case Result::NoToAll: return QStringLiteral("NoToAll");
    case Result::YesToAll: return QStringLiteral("YesToAll");
    case Result::Close: return QStringLiteral("Close");
    case Result::Help: return QStringLiteral("Help");
    }
    // A number without an enumerator, say 42, is given as "42", so it still shows in an error
    // text.
    return QString::number(static_cast<int>(result));
}

QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::None: return QStringLiteral("None");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Question: return QStringLiteral("Question");
    case MessageKind::Confirmation: return QStringLiteral("Confirmation");
    }
    return {};
}

QString cursorName(Cursor cursor)
{
    switch (cursor) {
    case Cursor::Default: return QStringLiteral("Default");
    case Cursor::Hourglass: return QStringLiteral("Hourglass");
    case Cursor::SqlWait: return QStringLiteral("SqlWait");
    }
    return {};
}

} // namespace ui
