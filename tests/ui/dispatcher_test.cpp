// The dispatcher every event handler runs through: what reaches the hook, what is shown, and
// that nothing escapes into Qt's event loop.
#include "platform/ui/abort.h"
#include "platform/ui/application.h"
#include "platform/ui/binding.h"
#include "platform/ui/dialog_script.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// One handler and where its message must end up: in the hook, in an error box or nowhere.
struct Case {
    const char* name;
    std::function<void()> handler;
    bool withHook;
    QStringList hookSaw;  // messages the hook received
    QStringList shown;    // texts of the error boxes shown
};

class DispatcherTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the script goes before the application. While it
    // exists, error boxes are recorded instead of waiting for a user.
    ui::Application app;
    ui::DialogScript script;
    QStringList hookSaw;

    void installRecordingHook()
    {
        app.setOnException([this](const std::exception& e) { hookSaw.append(ui::messageOf(e)); });
    }
};

TEST_F(DispatcherTest, RoutesEachKindOfFailure)
{
    // An abort is silent with or without a hook. A standard exception goes to the hook if there is
    // one and to an error box otherwise. The thrown 42 is no std::exception, so it cannot be
    // handed to the hook and is shown under a fixed text even with one installed.
    const QList<Case> cases = {
        {"abort with hook", [] { ui::abort(); }, true, {}, {}},
        {"abort without hook", [] { ui::abort(); }, false, {}, {}},
        {"error with hook", [] { throw std::runtime_error("ORA-00942: tabela não existe"); }, true,
         {"ORA-00942: tabela não existe"}, {}},
        {"error without hook", [] { throw std::runtime_error("ORA-00942: tabela não existe"); }, false,
         {}, {"ORA-00942: tabela não existe"}},
        {"foreign object with hook", [] { throw 42; }, true, {}, {"Unknown exception"}},
        {"clean handler", [] {}, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so what the last row left behind must be cleared first.
        hookSaw.clear();
        script.clear();
        if (c.withHook)
            installRecordingHook();
        else
            app.setOnException(nullptr);

        // The return value tells whether the handler ran to its end; an abort counts as not
        // completed.
        const bool completed = ui::dispatch(c.handler);

        EXPECT_EQ(completed, QString(c.name) == "clean handler");
        EXPECT_EQ(hookSaw, c.hookSaw);
        EXPECT_EQ(script.messageTexts(), c.shown);
        for (const ui::DialogRecord& box : script.messages()) {
            EXPECT_EQ(box.kind, ui::MessageKind::Error);
            EXPECT_EQ(box.buttons, ui::Buttons(ui::Button::OK));
        }
    }
}

TEST_F(DispatcherTest, FailingHookIsShownByTheDefaultHandler)
{
    // The hook's own exception takes the place of the first one: its text is shown and "original"
    // is not.
    app.setOnException([](const std::exception&) { throw std::runtime_error("função mensagem_erro inválida"); });
    ui::dispatch([] { throw std::runtime_error("original"); });
    EXPECT_EQ(script.messageTexts(), QStringList{"função mensagem_erro inválida"});

    // A hook that ends with the silent abort shows nothing.
    script.clear();
    app.setOnException([](const std::exception&) { ui::abort(); });
    ui::dispatch([] { throw std::runtime_error("original"); });
    EXPECT_TRUE(script.records().isEmpty());
}

TEST_F(DispatcherTest, ReplacedHookIsTheOnlyOneCalled)
{
    int first = 0;
    int second = 0;
    // The application holds one hook, not a list, so the second call replaces this one.
    app.setOnException([&](const std::exception&) { ++first; });
    app.setOnException([&](const std::exception&) { ++second; });
    ui::dispatch([] { throw std::runtime_error("x"); });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(DispatcherTest, DefaultHandlerCaptionIsTheApplicationTitleOrError)
{
    // No title is set yet, so the caption falls back to Error. The title is looked up for each
    // box, so the next one shows the new title.
    ui::dispatch([] { throw std::runtime_error("a"); });
    app.setTitle("Expedição");
    ui::dispatch([] { throw std::runtime_error("b"); });
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_EQ(script.messages()[0].caption, "Error");
    EXPECT_EQ(script.messages()[1].caption, "Expedição");
}

TEST(DispatcherWithoutApplication, ShowsTheRawMessage)
{
    // Uses no fixture because an application object must not exist here. Dispatch then skips the
    // hook and shows the message itself.
    ASSERT_EQ(ui::Application::instance(), nullptr);
    ui::DialogScript script;
    EXPECT_FALSE(ui::dispatch([] { throw std::logic_error("sem aplicação"); }));
    EXPECT_EQ(script.messageTexts(), QStringList{"sem aplicação"});
}

TEST_F(DispatcherTest, NothingEscapesAnEventDeliveredByTheEventLoop)
{
    installRecordingHook();
    QPushButton button;
    button.setObjectName("B_Visualiza");
    QObject* sender = nullptr;
    // A handler that takes a QObject pointer is given the object that sent the signal.
    ui::bind(&button, &QAbstractButton::clicked, &button, [&](QObject* s) {
        sender = s;
        throw std::runtime_error("falhou no clique");
    });
    // Both failures are started by timers, so they happen inside event processing, where an
    // exception must not travel through Qt's own code.
    QTimer::singleShot(0, &button, &QAbstractButton::click);
    QTimer::singleShot(0, &button, [] { ui::dispatch([] { throw 7; }); });

    // Runs both timers. The click's error reaches the hook, while the thrown 7 ends up in an error
    // box.
    app.processMessages();

    EXPECT_EQ(sender, &button);
    EXPECT_EQ(hookSaw, QStringList{"falhou no clique"});
    EXPECT_EQ(script.messageTexts(), QStringList{"Unknown exception"});
}

// Handlers bound by member function take the sender, nothing, or the signal's arguments.
class Receiver : public QObject {
public:
    QObject* sender = nullptr;
    int plain = 0;
    bool checked = false;
    void withSender(QObject* s) { sender = s; }
    void withNothing() { ++plain; }
    void withArgument(bool c) { checked = c; }
};

TEST_F(DispatcherTest, BindCallsMemberHandlersWithWhatTheyTake)
{
    QPushButton button;
    // A checkable button makes clicked carry true on the first click and false on the second.
    button.setCheckable(true);
    Receiver receiver;
    // Three handlers on one signal from one receiver: each bind adds to the earlier ones rather
    // than replacing them.
    ui::bind(&button, &QAbstractButton::clicked, &receiver, &Receiver::withSender);
    ui::bind(&button, &QAbstractButton::clicked, &receiver, &Receiver::withNothing);
    ui::bind(&button, &QAbstractButton::clicked, &receiver, &Receiver::withArgument);
    button.click();
    EXPECT_EQ(receiver.sender, &button);
    EXPECT_EQ(receiver.plain, 1);
    EXPECT_TRUE(receiver.checked);
    button.click();
    EXPECT_FALSE(receiver.checked);  // the signal's argument, not the sender taken as a bool

    // Unbinding takes the handlers off, so a derived form can bind its own.
    ui::unbind(&button, &QAbstractButton::clicked, &receiver);
    button.click();
    // Still 2 from the two earlier clicks, so the third no longer reached the receiver.
    EXPECT_EQ(receiver.plain, 2);
}

} // namespace
