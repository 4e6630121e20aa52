// The library's application object: what it owns and frees, releasing a form from inside its
// own handler, its hidden window and event processing.
#include "platform/ui/application.h"
#include "platform/ui/binding.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/form.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Notes its name in a shared list when freed.
class Tracked : public QObject {
public:
    Tracked(QString name, QStringList* freed) : freed_(freed) { setObjectName(std::move(name)); }
    ~Tracked() override { freed_->append(objectName()); }

private:
    QStringList* freed_;
};

TEST(Application, FreesWhatItOwnsInCreationOrder)
{
    QStringList freed;
    std::optional<ui::Application> app(std::in_place);
    EXPECT_EQ(ui::Application::instance(), &*app);
    app->create<Tracked>("F_PesquisaGlobal", &freed);
    auto* second = app->create<Tracked>("F_PesquisaGlobal2", &freed);
    auto* erro = app->create<Tracked>("F_Erro", &freed);
    app->create<Tracked>("DataModule_Library", &freed);
    delete second;           // freed elsewhere: drops out
    app->destroy(erro);      // freed explicitly: drops out
    EXPECT_EQ(app->ownedObjects().size(), 2);
    freed.clear();

    app.reset();
    EXPECT_EQ(freed, (QStringList{"F_PesquisaGlobal", "DataModule_Library"}));
    EXPECT_EQ(ui::Application::instance(), nullptr);
}

// A form whose exit button releases it and then still uses its own members, as a handler
// that ends with cleanup code does.
class SelfReleasingForm : public ui::Form {
public:
    bool finished = false;
    explicit SelfReleasingForm(ui::Application& app)
    {
        auto* exit = new QPushButton(this);
        exit->setObjectName("B_Sair");
        ui::bind(exit, &QAbstractButton::clicked, this, [this, &app] {
            app.release(this);
            app.processMessages();  // a handler that lets events through must not free it yet
            finished = isHidden();
        });
    }
};

TEST(Application, ReleasedFormLivesUntilItsHandlerHasReturned)
{
    ui::Application app;
    ui::DialogScript script;
    auto* form = app.create<SelfReleasingForm>(app);
    QPointer<SelfReleasingForm> watch(form);
    form->show();

    form->findChild<QPushButton*>("B_Sair")->click();

    ASSERT_TRUE(watch);
    EXPECT_TRUE(form->finished);
    app.processMessages();
    EXPECT_FALSE(watch);
    EXPECT_FALSE(app.owns(form));
    EXPECT_TRUE(script.records().isEmpty());
}

TEST(Application, ReleasedFormIsFreedByTheEventLoopToo)
{
    ui::Application app;
    auto* form = app.create<ui::Form>();
    QPointer<ui::Form> watch(form);
    app.release(form);
    app.release(form);  // twice is once
    QTimer::singleShot(20, [] {});
    while (watch)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(app.ownedObjects().isEmpty());
}

TEST(Application, CreatesItsHiddenWindowOnceAndProcessesPendingEvents)
{
    ui::Application app;
    EXPECT_FALSE(app.hasHandle());
    app.createHandle();
    QWidget* window = app.handle();
    app.createHandle();
    ASSERT_TRUE(app.hasHandle());
    EXPECT_EQ(app.handle(), window);
    EXPECT_FALSE(window->isVisible());

    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    app.processMessages();
    EXPECT_TRUE(ran);
}

TEST(Application, InnerApplicationObjectGivesWayToTheOuterOne)
{
    ui::Application outer;
    {
        ui::Application inner;
        EXPECT_EQ(ui::Application::instance(), &inner);
    }
    EXPECT_EQ(ui::Application::instance(), &outer);
}

} // namespace
