#pragma once

#include <QByteArrayList>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace host {

class HostSession;

// A menu entry of erp-host's main window that drives the library. It is enabled only when the
// loaded library exports every name in requiredExports. Entries register themselves like
// commands:
//
//   static host::GuiActionRegistrar reg{{"Fretes", "Conhecimentos de frete...", {"..."}, &open}};
struct GuiAction {
    QString menu;
    QString text;
    QByteArrayList requiredExports;
    std::function<void(HostSession& session, QWidget* parent)> run;
    // Entries stand in the menus and on the tool bar by place (lower first), never by the order
    // their units happen to start in.
    int place = 0;
    bool onToolBar = true;
};

class GuiActions {
public:
    static void add(GuiAction action);
    // By place; entries of one place in the order they were added.
    static const std::vector<GuiAction>& all();
};

struct GuiActionRegistrar {
    explicit GuiActionRegistrar(GuiAction action) { GuiActions::add(std::move(action)); }
};

} // namespace host
