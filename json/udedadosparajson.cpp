/*
 * Builds five global keyed lists from constant tables, prints them as one tab-separated text and
 * frees them again. Each table row becomes a heap entry owned by its list. The global pointers are
 * the shared state: null means not built, and building, printing and freeing all test for it, so
 * repeating a step is harmless. Nothing here locks, so these steps must not overlap across
 * threads.
 */
#include "json/udedadosparajson.h"

#include <QStringList>

// Constant-initialised to null, so the null test in the build step already holds while other
// static initialisers run.
TListaCampos* ListaCamposTitulo = nullptr;
TListaCampos* ListaCamposImpressao = nullptr;
TListaCampos* ListaCamposCedente = nullptr;
TListaCampos* ListaCamposConta = nullptr;
TListaCampos* ListaCamposConvenio = nullptr;

namespace {

using enum TJSONTipoCampo;

// A field fed by a dataset column; the column is its key.
struct CampoDeColuna {
    const char* Coluna;
    const char* ChaveJSON;
    TJSONTipoCampo Tipo;
};

// A registration field: no column, and its JSON key is its list key.
struct CampoDeCadastro {
    const char* ChaveJSON;
    TJSONTipoCampo Tipo;
};

// Row order becomes the list index and the printed number: VALOR is the twenty-third row, so it
// has index 22 and prints as 23. Inserting a row renumbers those after it.
constexpr CampoDeColuna CamposTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
};

constexpr CampoDeColuna CamposImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

constexpr CampoDeCadastro CamposCedente[] = {
    {"CedenteRazaoSocial", tpString},
    {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},
    {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},
    {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},
    {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},
    {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

constexpr CampoDeCadastro CamposConta[] = {
    {"ContaCodigoBanco", tpString},
    {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},
    {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},
    {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString},
    {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},
    {"ContaImpressaoAtualizada", tpBoolean},
};

constexpr CampoDeCadastro CamposConvenio[] = {
    {"ConvenioNumero", tpString},
    {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},
    {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},
    {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},
    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},
    {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},
    {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},
    {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// N is deduced from the array, so adding a row needs no count changed elsewhere. The unique_ptr
// frees a half-built list if an allocation throws.
template <std::size_t N>
std::unique_ptr<TListaCampos> CriaLista(const CampoDeColuna (&Campos)[N])
{
    auto Lista = std::make_unique<TListaCampos>();
    for (const CampoDeColuna& Campo : Campos) {
        const QString Coluna = QString::fromLatin1(Campo.Coluna);
        // The column is stored twice, as list key and inside the entry; the entry's setter does
        // not change the list key. Repeated columns are kept, and Busca finds just the first.
        Lista->Add(Coluna, std::make_unique<TDeDadosParaJSON>(Coluna, QString::fromLatin1(Campo.ChaveJSON), Campo.Tipo));
    }
    return Lista;
}

// Chosen by the row type. The name goes into the list key alone: for CedenteCPFCNPJ, Strings gives
// the name while the entry's NomeColunaAPI is empty.
template <std::size_t N>
std::unique_ptr<TListaCampos> CriaLista(const CampoDeCadastro (&Campos)[N])
{
    auto Lista = std::make_unique<TListaCampos>();
    for (const CampoDeCadastro& Campo : Campos)
        Lista->Add(QString::fromLatin1(Campo.ChaveJSON), std::make_unique<TDeDadosParaJSON>(QString(), QString(), Campo.Tipo));
    return Lista;
}

struct ListaNomeada {
    const char* Nome;
    // The address of the global pointer, not its value: the lists do not exist yet when this
    // constant table is formed, and finalization resets the global through it.
    TListaCampos** Lista;
};

// The five lists in the order they are built, freed and printed.
constexpr ListaNomeada Listas[] = {
    {"ListaCamposTitulo", &ListaCamposTitulo},
    {"ListaCamposImpressao", &ListaCamposImpressao},
    {"ListaCamposCedente", &ListaCamposCedente},
    {"ListaCamposConta", &ListaCamposConta},
    {"ListaCamposConvenio", &ListaCamposConvenio},
};

// Takes the pointer by reference so that the global itself is set. It is assigned only once the
// whole list is built, so an exception leaves it null and a later call can try again.
template <typename Campo, std::size_t N>
void CriaSeFaltar(TListaCampos*& Lista, const Campo (&Campos)[N])
{
    if (!Lista)
        Lista = CriaLista(Campos).release();
}

} // namespace

// The tables differ in type, so a loop over Listas cannot build them. A new list needs a call here
// and a row in Listas, or it is neither freed nor printed.
void UDeDadosParaJSON_Initialization()
{
    CriaSeFaltar(ListaCamposTitulo, CamposTitulo);
    CriaSeFaltar(ListaCamposImpressao, CamposImpressao);
    CriaSeFaltar(ListaCamposCedente, CamposCedente);
    CriaSeFaltar(ListaCamposConta, CamposConta);
    CriaSeFaltar(ListaCamposConvenio, CamposConvenio);
}

void UDeDadosParaJSON_Finalization()
{
    for (const ListaNomeada& Item : Listas) {
        // The global is set to null before anything is freed, so code run meanwhile, such as a
        // custom liberador, sees no list instead of a half-freed one.
        TListaCampos* Lista = *Item.Lista;
        if (!Lista)
            continue;
        *Item.Lista = nullptr;
        Lista->Clear();
        delete Lista;
    }
}

QString CatalogoCamposJSON()
{
    QString Texto = QStringLiteral("list\tindex\tkey\tcolumn\tjsonkey\ttype\n");
    for (const ListaNomeada& Item : Listas) {
        const TListaCampos* Lista = *Item.Lista;
        // Before the build step or after finalization, the result is the header alone.
        if (!Lista)
            continue;
        for (int i = 0; i < Lista->Count(); ++i) {
            const TDeDadosParaJSON* Entrada = Lista->Objects(i);
            // For ListaCamposConta and i = 8 the cells are ListaCamposConta, 9,
            // ContaValidacaoAtiva, two empty ones and tpBoolean. Cells are not escaped, so a tab
            // in a name would shift the columns.
            Texto += QStringList{QString::fromLatin1(Item.Nome), QString::number(i + 1), Lista->Strings(i),
                                 Entrada->NomeColunaDataSet(), Entrada->NomeColunaAPI(),
                                 NomeTipoCampo(Entrada->TipoDoCampoJSON())}
                         .join(u'\t');
            Texto += u'\n';
        }
    }
    return Texto;
}
