#pragma once

// The host's freight bill window as host and library both declare it. The library reaches these
// members directly, so their set, order and types are a contract between the two binaries: the
// host builds a window of this class (or one derived from it) and fills every member; the library
// only reads them. Nothing here depends on more than the platform layers.

#include "hostapi/tdbgrid.h"
#include "platform/data/query.h"
#include "platform/matrix/print_component.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QWidget>

class TF_Fretes_CTRC : public QWidget {
public:
    // The freight bills listed, parameters Pendentes, Impressos, Cancelados (text), Empresa
    // (number), Data_Inicial and Data_Final (date-time).
    data::Query* Q_Fretes = nullptr;
    // Multi-select grid over Q_Fretes.
    TDBGrid* DBGrid1 = nullptr;
    // Company look-up: the key value (company code) is the current item's data.
    QComboBox* DBLookupComboBox1 = nullptr;
    QCheckBox* cbPendentes = nullptr;
    QCheckBox* cbImpressos = nullptr;
    QCheckBox* cbCancelados = nullptr;
    matrix::PrintComponent* RDprint1 = nullptr;
    // One parameter PROPRIEDADE; fields PROPRIEDADE, CIDADE, UF, CPF, INSCRICAO.
    data::Query* Q_PropriedadeRural = nullptr;
    // Start and end of the listed issue-date period.
    QDateEdit* ZiriroDateTimeEdit1 = nullptr;
    QDateEdit* ZiriroDateTimeEdit2 = nullptr;

protected:
    explicit TF_Fretes_CTRC(QWidget* parent = nullptr) : QWidget(parent) {}
};

// The two print exports of the library take the address of the host's variable that holds the
// window; they never change that variable.
using TImpressaoFreteCTRC = void (*)(TF_Fretes_CTRC** janela);
