// The embedded catalogue as the run time reads it back: counts per module, operations per port,
// the parameter description rules and the type registrations that the edge cases name.
#include "platform/soap/remotable.h"
#include "platform/soap/xml_writer.h"
#include "services/catalogue_module.h"

#include <gtest/gtest.h>

#include <QStringList>

using services::CatalogueModule;
using services::CatalogueSettings;

namespace {

// Registration follows the order of this list, and the port table and the list of same-named
// classes below expect that order. The position of a name is also the index of its module in
// State::modules, so a new module has to be added here at its place in unit order.
const QStringList kModules = {"WS_CEP", "WSIntegracaoRavex", "WSIntegracaoSafeTrace", "WSCargas", "WSNFe", "WSCTe",
                              "WSMDFe", "InvoiceCareServices1", "WS_MDE", "U_RoterizacaoVisilogWS", "WS_PamCard",
                              "U_AverbacaoSeguroATM"};

// Ends in a slash, so a test appends the namespace tail directly: kDataContract +
// "ZOD.WebService".
const QString kDataContract = "http://schemas.datacontract.org/2004/07/";

// Every module loaded once for the whole file, registered into registries of its own.
class CatalogueTest : public ::testing::Test {
protected:
    // Loads with default settings, so the namespaces expected by the tests of this class are the
    // default ones. The tests share the result and only read it; a test that registered or removed
    // something would change what later tests see.
    static void SetUpTestSuite()
    {
        state = new State;
        for (const QString& name : kModules) {
            state->modules.push_back(CatalogueModule::load(name, CatalogueSettings()));
            // Registration goes module by module into the same two registries, which is what lets
            // the tests check the order across modules and names that several modules share.
            state->modules.back()->registerAll(state->interfaces, state->types);
        }
    }
    static void TearDownTestSuite()
    {
        delete state;
        state = nullptr;
    }

    struct State {
        // Declared before the registries so that it is destroyed after them: registry entries
        // point at the interface and class descriptors that come from the modules.
        std::vector<std::unique_ptr<CatalogueModule>> modules;
        soap::InvokableRegistry interfaces;
        soap::TypeRegistry types;
    };
    static State* state;

    // Finds the module by its position in kModules. An unlisted name gives -1, which becomes a
    // huge size_t, and at() then throws std::out_of_range instead of reading outside the vector.
    static const CatalogueModule& module(const QString& name)
    {
        return *state->modules.at(size_t(kModules.indexOf(name)));
    }
    // The name must be that of a registered port, because findByName() answers an unknown name
    // with a null pointer and the result is dereferenced at once.
    static const soap::InterfaceType& port(const QString& name)
    {
        return *state->interfaces.findByName(name)->type;
    }
    // Flattens the registered descriptions of one operation to "parameter|extraInfo|flags", in
    // registration order, so that a test can compare whole lists. An empty extraInfo leaves two
    // bars side by side, as in "descricao||4".
    static QStringList params(const QString& iface, const QString& op)
    {
        QStringList out;
        for (const soap::ParamInfo& p : state->interfaces.paramInfos(port(iface), op))
            out << QStringLiteral("%1|%2|%3").arg(p.parameter, p.extraInfo).arg(p.flags);
        return out;
    }
};
CatalogueTest::State* CatalogueTest::state = nullptr;

TEST_F(CatalogueTest, TypeCountsPerModule)
{
    // elements is a part of classes, not an addition to it: the 468 classes of WSCargas already
    // contain its 234 element classes. The other columns do not overlap.
    struct Row {
        const char* module;
        int classes, elements, enums, arrays, aliases, itemNames;
    };
    const Row table[] = {
        {"WS_CEP", 1, 0, 0, 1, 0, 0},          {"WSIntegracaoRavex", 35, 4, 0, 16, 0, 6},
        {"WSIntegracaoSafeTrace", 0, 0, 0, 0, 0, 0}, {"WSCargas", 468, 234, 91, 89, 0, 117},
        {"WSNFe", 174, 87, 50, 30, 0, 32},     {"WSCTe", 238, 119, 62, 49, 0, 53},
        {"WSMDFe", 94, 47, 32, 17, 0, 21},     {"InvoiceCareServices1", 0, 0, 0, 0, 2, 0},
        {"WS_MDE", 1, 0, 0, 1, 0, 0},          {"U_RoterizacaoVisilogWS", 0, 0, 0, 0, 0, 0},
        {"WS_PamCard", 2, 0, 0, 1, 0, 1},      {"U_AverbacaoSeguroATM", 0, 0, 0, 0, 0, 0},
    };
    for (const Row& row : table) {
        Row got{row.module, 0, 0, 0, 0, 0, 0};
        // The registry holds the entries of all modules, so each row walks the full list and keeps
        // those of its own unit. A module without types matches nothing and is compared with its
        // row of zeros.
        for (const soap::TypeRegistration* r : state->types.registrations()) {
            if (r->unitName() != row.module)
                continue;
            using K = soap::TypeRegistration::Kind;
            // Class and item-name entries are told apart by the kind of the registration. Only
            // what is left is sorted by typeInfo, so typeInfo is not read for those two kinds.
            if (r->kind == K::Class) {
                ++got.classes;
                // An element class is recognised by having a parent class; the comparison adds 1
                // or 0.
                got.elements += r->classType->parent() != nullptr;
            } else if (r->kind == K::ExternalPropName) {
                ++got.itemNames;
            } else if (r->typeInfo->kind() == soap::TypeInfo::Kind::Enumeration) {
                ++got.enums;
            } else if (r->typeInfo->kind() == soap::TypeInfo::Kind::Alias) {
                ++got.aliases;
            } else {
                // Takes whatever is neither an enumeration nor an alias. A new TypeInfo kind would
                // be counted as an array here until it gets a branch of its own.
                ++got.arrays;
            }
        }
        // Compares the six counts as one tuple, so a module gives at most one failure, and the
        // loop still goes on to the remaining modules.
        EXPECT_EQ(std::tie(got.classes, got.elements, got.enums, got.arrays, got.aliases, got.itemNames),
                  std::tie(row.classes, row.elements, row.enums, row.arrays, row.aliases, row.itemNames))
            << row.module;
    }
}

TEST_F(CatalogueTest, PortsInOrderWithTheirOperationCountsAndStyles)
{
    struct Row {
        const char* iface;
        const char* module;
        int operations;
        bool document;
        int methodInfos;
    };
    // Rows stand in registration order. There are 14 ports for 12 modules because
    // WSIntegracaoRavex has three. methodInfos is either 0 or equal to operations: a port
    // describes the result of each operation, as ICargas does with 101 of 101, or of none.
    const Row table[] = {
        {"ISDMCep", "WS_CEP", 9, false, 0},
        {"SiviraFullWebServiceSoap", "WSIntegracaoRavex", 27, true, 0},
        {"SiviraFullWebServiceHttpGet", "WSIntegracaoRavex", 11, false, 0},
        {"SiviraFullWebServiceHttpPost", "WSIntegracaoRavex", 11, false, 0},
        {"LeitorCarnesWS", "WSIntegracaoSafeTrace", 1, true, 0},
        {"ICargas", "WSCargas", 101, true, 101},
        {"INFe", "WSNFe", 34, true, 34},
        {"ICTe", "WSCTe", 42, true, 42},
        {"IMDFe", "WSMDFe", 11, true, 11},
        {"InvoiceCareServicesSoap", "InvoiceCareServices1", 2, true, 0},
        {"ISDM", "WS_MDE", 9, false, 0},
        {"VisiLog_Rotas_PRO_WSSoap", "U_RoterizacaoVisilogWS", 3, true, 0},
        {"WSTransacional", "WS_PamCard", 1, true, 1},
        {"ATMWebSvrPortType", "U_AverbacaoSeguroATM", 7, false, 0},
    };
    const auto all = state->interfaces.interfaces();
    // Has to stop the test on a mismatch, since the loop runs to all.size() and would read past
    // the end of table if there were more ports than rows.
    ASSERT_EQ(all.size(), std::size(table));
    for (size_t i = 0; i < all.size(); ++i) {
        const soap::InterfaceEntry& e = *all[i];
        EXPECT_EQ(e.type->name, table[i].iface);
        EXPECT_EQ(e.type->unitName, table[i].module);
        EXPECT_EQ(int(e.type->operations.size()), table[i].operations) << table[i].iface;
        EXPECT_EQ(e.isDocument(), table[i].document) << table[i].iface;
        EXPECT_EQ(int(e.methods.size()), table[i].methodInfos) << table[i].iface;
    }
}

TEST_F(CatalogueTest, PortRegistrationsOfTheCatalogue)
{
    const auto* cep = state->interfaces.findByName("ISDMCep");
    EXPECT_EQ(cep->type->guid, "{FBC15975-7967-BAC4-3087-4AD43087F34B}");
    EXPECT_EQ(cep->nameSpace, "urn:U_SDM-ISDMCep");
    // soapActionFor() puts the operation name into the action template of the port. The templates
    // differ: this one joins namespace and operation with "#", ICargas has the port name between
    // them, and InvoiceCareServicesSoap has the operation directly after the namespace.
    EXPECT_EQ(cep->soapActionFor("ConsultaCep"), "urn:U_SDM-ISDMCep#ConsultaCep");
    const auto* cargas = state->interfaces.findByName("ICargas");
    EXPECT_EQ(cargas->nameSpace, "http://tempuri.org/");
    EXPECT_EQ(cargas->soapActionFor("AdicionarCarga"), "http://tempuri.org/ICargas/AdicionarCarga");
    EXPECT_EQ(state->interfaces.findByName("InvoiceCareServicesSoap")->soapActionFor("ObterDadosNFe"),
              "http://tempuri.org/ObterDadosNFe");
    const auto* ravex = state->interfaces.findByName("SiviraFullWebServiceSoap");
    // This namespace ends in "Service.asmx" without a slash, so the slash before the operation has
    // to come from the action template.
    EXPECT_EQ(ravex->soapActionFor("Autenticar"), ravex->nameSpace + "/Autenticar");
    EXPECT_TRUE(ravex->nameSpace.endsWith("/sivirafull/Service.asmx"));
    EXPECT_EQ(state->interfaces.findByName("SiviraFullWebServiceHttpGet")->nameSpace, ravex->nameSpace);
    // A trailing slash is part of the namespace and is kept as the catalogue gives it: this port
    // has one, WSTransacional has none. Adding or trimming one would name a different XML
    // namespace.
    EXPECT_TRUE(state->interfaces.findByName("LeitorCarnesWS")->nameSpace.endsWith(u'/'));
    EXPECT_FALSE(state->interfaces.findByName("WSTransacional")->nameSpace.endsWith(u'/'));
    const auto* atm = state->interfaces.findByName("ATMWebSvrPortType");
    EXPECT_EQ(atm->encoding, "ISO-8859-1");
    // The stored template still holds the placeholder. It is replaced only in the text that
    // soapActionFor() returns, so one registration serves all operations of the port.
    EXPECT_EQ(atm->soapAction, "urn:ATMWebSvr#%operationName%");
    // Ports without a default action still register an empty one.
    for (const char* name : {"SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost", "LeitorCarnesWS", "WSTransacional"})
        EXPECT_TRUE(state->interfaces.findByName(name)->soapAction.isEmpty()) << name;
    // An encoding left empty in the catalogue stays empty in the registry; no default is filled in
    // at registration.
    EXPECT_TRUE(state->interfaces.findByName("WSTransacional")->encoding.isEmpty());
}

TEST_F(CatalogueTest, ParameterDescriptionsFollowTheRules)
{
    const QString zod = R"([Namespace="%1ZOD.WebService"])";
    // Description of a result whose type lies in the ZOD.WebService namespace. Many of the
    // expectations below end with it, because the result is registered after the parameters.
    const QString r = zod.arg(kDataContract);
    // No parameters: only the result.
    EXPECT_EQ(params("ICargas", "BuscarCargasPorTransportador"), QStringList{"BuscarCargasPorTransportadorResult|" + r + "|4"});
    // A parameter without a namespace or item name still gets an entry when it has flags, here 4,
    // and its description is then empty.
    EXPECT_EQ(params("ICargas", "BuscarCargasPorTransportadorV2"),
              (QStringList{"naoRetornarCargasComplementares||4", "BuscarCargasPorTransportadorV2Result|" + r + "|4"}));
    // Same parameters; only the second describes its decimals.
    EXPECT_EQ(params("ICargas", "CriarFaixaTemperatura"),
              (QStringList{"codigoIntegracao||4", "descricao||4", "CriarFaixaTemperaturaResult|" + r + "|4"}));
    // Adds faixaInicial and faixaFinal to the two strings. They need no namespace, so their
    // entries look just like those of the strings.
    EXPECT_EQ(params("ICargas", "AtualizarFaixaTemperatura"),
              (QStringList{"codigoIntegracao||4", "descricao||4", "faixaInicial||4", "faixaFinal||4",
                           "AtualizarFaixaTemperaturaResult|" + r + "|4"}));
    // Ints are not described; an enumeration has its namespace and flags 0; a class 4.
    EXPECT_EQ(params("ICargas", "AverbarCarga").mid(0, 3),
              (QStringList{"numeroBooking||4", "numeroOrgemServico||4",
                           QString(R"(forma|[Namespace="%1Dominio.Enumeradores"]|0)").arg(kDataContract)}));
    EXPECT_EQ(params("ICargas", "GerarEncaixeRetira").first(),
              QString(R"(carregamentoIntegracao|[Namespace="%1Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"]|4)")
                  .arg(kDataContract));
    // Arrays name their item; serialization arrays of ints say "int".
    EXPECT_EQ(params("ICargas", "AgruparCargas").first(),
              R"(ProtocoloCargas|[Namespace="http://schemas.microsoft.com/2003/10/Serialization/Arrays", ArrayItemName="int"]|4)");
    EXPECT_EQ(params("ICargas", "AtualizarPLPeObejtoPostalCorreios").first(),
              QString(R"(postagensCorreios|[Namespace="%1Dominio.ObjetosDeValor.WebService.Carga", ArrayItemName="PostagemCorreios"]|4)")
                  .arg(kDataContract));
    // Byte streams: the message-stream namespace, flags 0, and a string envelope back.
    for (const auto& [iface, op] : {std::pair{"INFe", "EnviarStreamImagemCanhoto"}, {"INFe", "EnviarArquivoXMLNFe"},
                                    {"INFe", "EnviarStreamImagemOcorrencia"}, {"INFe", "EnviarXMLNotaFiscal"},
                                    {"ICTe", "EnviarArquivoXMLCTe"}, {"IMDFe", "EnviarArquivoXMLMDFe"}}) {
        // Two entries are expected: the stream parameter first and the result after it.
        const QStringList p = params(iface, op);
        // Guards the access to p[0]. A failure leaves the whole test, not just this pair, so the
        // checks after the loop do not run either.
        ASSERT_EQ(p.size(), 2) << op;
        // Compares only the end of the entry, so the parameter name may differ from one operation
        // to the next while namespace and flags must agree.
        EXPECT_TRUE(p[0].endsWith(R"(|[Namespace="http://schemas.microsoft.com/Message"]|0)")) << qPrintable(p[0]);
    }
    // Shows the rules side by side in one operation: strings with flags 4 and no description, an
    // enumeration with its namespace and flags 0, and the result last with namespace and flags 4.
    EXPECT_EQ(params("IMDFe", "AtualizarSituacaoMDFeAquaviario"),
              (QStringList{"chaveMDFe||4", QString(R"(statusMDFe|[Namespace="%1Dominio.Enumeradores"]|0)").arg(kDataContract),
                           "protocolo||4", "mensagemRetornoSefaz||4", "motivo||4",
                           "AtualizarSituacaoMDFeAquaviarioResult|" + r + "|4"}));
    // filter() keeps the entries that contain the text, so this also proves that the parameter is
    // described exactly once.
    EXPECT_EQ(params("INFe", "EnviarImagemCanhoto").filter("dataEntregaNotaCliente"), QStringList{"dataEntregaNotaCliente||4"});
    // ReturnName is the name under which the result has its own parameter entry: the operation
    // name plus "Result" here, plain "return" for WSTransacional below.
    EXPECT_EQ(state->interfaces.methodInfo(port("ICTe"), "BuscarCTesTk")->extraInfo, R"([ReturnName="BuscarCTesTkResult"])");
    EXPECT_EQ(state->interfaces.methodInfo(port("ICTe"), "BuscarCTesTk")->flags, 5u);
    // PamCard.
    EXPECT_EQ(state->interfaces.methodInfo(port("WSTransacional"), "execute")->extraInfo, R"([ReturnName="return"])");
    EXPECT_EQ(state->interfaces.methodInfo(port("WSTransacional"), "execute")->flags, 9u);
    EXPECT_EQ(params("WSTransacional", "execute"), (QStringList{"arg0||8", R"(return|[ArrayItemName="fields"]|8)"}));
}

TEST_F(CatalogueTest, OperationSignaturesFromTheInterfacesOwnDescription)
{
    // Operations are addressed by index, which works because a port keeps them in catalogue order.
    // The name is checked first so that a shifted list shows up as such and not as a puzzling
    // difference in parameters.
    const auto& ops = port("ICTe").operations;
    EXPECT_EQ(ops[2].name, "BuscarCTesTk");
    QStringList names;
    for (const auto& p : ops[2].parameters)
        names << p.name;
    // These names come from the signature of the operation. The registered descriptions read by
    // params() can be shorter, because ints have no entry there.
    EXPECT_EQ(names, (QStringList{"protocolo", "tipoDocumentoRetorno", "token", "inicio", "limite"}));
    const auto& cep = port("ISDMCep").operations;
    // The direction is kept per parameter: the fourth one goes both ways and the fifth only comes
    // back.
    EXPECT_EQ(cep[0].parameters[3].direction, soap::ParamDirection::InOut);
    EXPECT_EQ(cep[0].parameters[4].direction, soap::ParamDirection::Out);
    EXPECT_TRUE(cep[6].resultType.isEmpty()); // AS_Execute has no result
    // Types belong to the port and are not shared within a module: parameter 3 is a string in this
    // HttpGet operation and an int in the Soap operation checked next.
    EXPECT_EQ(port("SiviraFullWebServiceHttpGet").operations[1].parameters[3].typeName, "string"); // IdUnidade
    EXPECT_EQ(port("SiviraFullWebServiceSoap").operations[4].parameters[3].typeName, "int");
}

TEST_F(CatalogueTest, SameXmlTypeAnswersToEveryModulesClass)
{
    // Two classes in each of four modules carry this XML name, eight in all. They come in
    // registration order, and within a module the class with the suffix 2 precedes the element
    // class, since an element must follow its base.
    const auto classes = state->types.classesByXmlName(kDataContract + "ZOD.WebService", "RetornoOfboolean");
    QStringList units;
    for (const soap::ClassType* c : classes)
        units << c->unitName() + ":" + c->name();
    EXPECT_EQ(units, (QStringList{"WSCargas:RetornoOfboolean2", "WSCargas:RetornoOfboolean", "WSNFe:RetornoOfboolean2",
                                  "WSNFe:RetornoOfboolean", "WSCTe:RetornoOfboolean2", "WSCTe:RetornoOfboolean",
                                  "WSMDFe:RetornoOfboolean2", "WSMDFe:RetornoOfboolean"}));
    // Namesakes in other namespaces are other types with their own members.
    const auto* carga = state->types.classByXmlName(kDataContract + "Dominio.ObjetosDeValor.WebService.Carga", "Protocolos");
    const auto* documentos = state->types.classByXmlName(kDataContract + "Dominio.ObjetosDeValor.Embarcador.Documentos", "Protocolos");
    // Both lookups give null when nothing matches, and the lines below dereference the results.
    ASSERT_TRUE(carga && documentos);
    EXPECT_EQ(carga->properties().size(), 6u);
    EXPECT_EQ(documentos->properties().size(), 1u);
    EXPECT_EQ(documentos->properties()[0].typeName, "long");
}

TEST_F(CatalogueTest, EnumerationsKeepTheirValueTextsAndRenamedDeclarations)
{
    const QString enumeradores = kDataContract + "Dominio.ObjetosDeValor.Embarcador.Enumeradores";
    const auto* conta = state->types.infoByXmlName(enumeradores, "TipoContaBanco");
    ASSERT_NE(conta, nullptr);
    // The value with "ç" checks that the catalogue text is decoded as UTF-8 on its way into the
    // value list.
    EXPECT_EQ(conta->enumValues(), (QStringList{"Nenhum", "Corrente", "Poupança", "Salario"}));
    // mid() counts from zero, so this reads values 7, 8 and 9, the eighth to the tenth.
    EXPECT_EQ(state->types.infoByXmlName(enumeradores, "TipoComponenteFrete")->enumValues().mid(7, 3),
              (QStringList{"OUTROS", "ValorKM", "ValorKMExcedente"}));
    // UnidadeMedida (enumeration) is declared under another name where the class UnidadeMedida exists.
    const auto* unidade = module("WSCTe").typeInfo("UnidadeMedida3");
    ASSERT_NE(unidade, nullptr);
    // Looks up by the descriptor itself, not by a name. The entry then gives both names: the
    // declared one in name and the one used in XML in externalName.
    const auto* reg = state->types.findInfo(*unidade);
    EXPECT_EQ(reg->name, "UnidadeMedida3");
    EXPECT_EQ(reg->externalName, "UnidadeMedida");
    EXPECT_EQ(reg->nameSpace, kDataContract + "Dominio.Enumeradores");
    const auto* dias = state->types.infoByXmlName(enumeradores, "ArrayOfDiaSemana");
    ASSERT_NE(dias, nullptr);
    // The item kind of an array follows its item type, here the enumeration DiaSemana.
    EXPECT_EQ(dias->itemKind(), soap::ValueKind::Enumeration);
}

TEST_F(CatalogueTest, MembersWithKindsAndFlags)
{
    // Flags 0 lack the optional bit 1, so a message object counts all six members as stored even
    // when nothing has set them.
    const auto& cepStruct = module("WS_CEP").classType("CepStruct")->properties();
    ASSERT_EQ(cepStruct.size(), 6u);
    for (const auto& p : cepStruct)
        EXPECT_EQ(p.flags, 0u) << qPrintable(p.name);
    const auto& request = module("WS_PamCard").classType("requestTO")->properties();
    // 9 is 8+1 and 15 is 8+4+2+1, so both members carry the optional bit 1 and stay out of a
    // message until they are set.
    EXPECT_EQ(request[0].flags, 9u);
    EXPECT_EQ(request[1].flags, 15u);
    // The item name is not part of the property: the registry keeps it as an entry of its own,
    // found by class and property name.
    EXPECT_EQ(state->types.externalPropName(*module("WS_PamCard").classType("requestTO"), "fields"),
              R"([ArrayItemName="fields"])");
    const auto& dataset = module("WSIntegracaoRavex").classType("ReturnDataset")->properties();
    EXPECT_EQ(dataset[0].kind, soap::ValueKind::XmlDocument);
    EXPECT_EQ(dataset[0].flags, 128u);
    // Booking family: provider order, required members.
    const auto* booking = module("WSCargas").classType("Booking2");
    ASSERT_NE(booking, nullptr);
    QStringList names;
    for (const auto& p : booking->properties())
        names << QStringLiteral("%1:%2:%3").arg(p.name, p.typeName).arg(p.flags);
    // The list is in catalogue order, not sorted: ProtocolReferenceIntegration precedes
    // ClientReference. None of the flags, 4 or 0, contains the optional bit 1, which makes every
    // member required.
    EXPECT_EQ(names, (QStringList{"ProtocolReferenceIntegration:string:4", "ClientReference:string:4", "Reference:string:4",
                                  "ModeOfTransport:int:0", "TypeOfTransport:int:0", "Status:BookingStatus:4",
                                  "Portage:BookingPortage:4", "Container:BookingContainer:4"}));
    EXPECT_EQ(state->types.findClass(*module("WSCargas").classType("BookingPortage2"))->xmlName(), "BookingPortage");
}

TEST_F(CatalogueTest, FreshPlatformMessagesSendNothingButTheBookingFamilySendsEverything)
{
    soap::XmlWriter writer(state->types);
    soap::Remotable cte(*module("WSCTe").classType("CTe"));
    // With no member stored the writer closes the root element at once, so the text ends in "/>".
    EXPECT_TRUE(writer.toXml(cte).endsWith(u"/>")) << qPrintable(writer.toXml(cte));
    soap::Remotable booking(*module("WSCargas").classType("Booking"));
    const QString xml = writer.toXml(booking);
    // The colon before the name matches the end of a namespace prefix. Without it "Reference"
    // would already be found inside "ClientReference" and a missing member could go unnoticed.
    for (const char* member : {"ProtocolReferenceIntegration", "ClientReference", "Reference", "ModeOfTransport",
                               "TypeOfTransport", "Status", "Portage", "Container"})
        EXPECT_TRUE(xml.contains(QStringLiteral(":%1").arg(member))) << member;
}

TEST(CatalogueSettingsTest, NamespacesComeFromTheSettings)
{
    CatalogueSettings settings;
    // Given without a trailing slash, unlike the placeholder below; the expected results show that
    // the rest, "/2004/07/", follows the root directly.
    settings.dataContractRoot = "http://contracts.test";
    settings.frameworkPlaceholder = "http://placeholder.test/";
    settings.pamCardHost = "http://pam.test";
    const auto cargas = CatalogueModule::load("WSCargas", settings);
    soap::InvokableRegistry interfaces;
    soap::TypeRegistry types;
    cargas->registerAll(interfaces, types);
    EXPECT_EQ(interfaces.interfaces()[0]->soapActionFor("X"), "http://placeholder.test/ICargas/X");
    EXPECT_EQ(types.findClass(*cargas->classType("RetornoOfint"))->nameSpace, "http://contracts.test/2004/07/ZOD.WebService");
    // back() is the result entry, so the setting reaches the text inside parameter descriptions as
    // well as the namespaces of types.
    EXPECT_EQ(interfaces.paramInfos(*cargas->interfaces()[0], "GerarCarregamento").back().extraInfo,
              R"([Namespace="http://contracts.test/2004/07/ZOD.WebService"])");
    const auto pamcard = CatalogueModule::load("WS_PamCard", settings);
    pamcard->registerAll(interfaces, types);
    EXPECT_EQ(interfaces.findByName("WSTransacional")->nameSpace, "http://pam.test");
    // An unknown name in braces is an error and is not passed through, so a misspelt placeholder
    // cannot end up in a namespace.
    EXPECT_THROW(CatalogueSettings().expand("{unknown}/x"), std::invalid_argument);
}

TEST(CatalogueParserTest, MalformedCataloguesAreRefusedWithTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"unit\tX\nbogus\t1\n", "line 2: unknown record bogus"},
        {"unit\tX\nns\tT\turn:t\nclass\tA\tT\tA\nprop\tp\tNoSuchType\t1\n", "unknown type NoSuchType"},
        {"unit\tX\nns\tT\turn:t\nelement\tA\tB\n", "line 3: element class before its base B"},
        {"unit\tX\nns\tT\turn:t\nclass\tA\tT\tA\nprop\tp\tstring\tone\n", "line 4: bad flags one"},
        {"unit\tX\nclass\tA\tQ\tA\n", "line 2: unknown namespace alias Q"},
        {"unit\tX\nns\tT\turn:t\nclass\tA\tT\tA\nclass\tA\tT\tA\n", "line 4: type declared twice: A"},
        {"unit\tX\nop\tO\t-\n", "line 2: operation outside a port"},
        {"ns\tT\turn:t\n", "no unit line"},
        {"unit\tX\nns\tT\turn:t\nclass\tA\tT\n", "line 3: class takes 3 fields"},
    };
    for (const auto& [text, message] : cases) {
        try {
            // Returning at all is the failure here, hence ADD_FAILURE on the next line. An
            // exception that is not a std::runtime_error is not caught and fails the test too.
            CatalogueModule::parse(text, CatalogueSettings());
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            // Checks for a part of the message, so the parser may add context around it.
            EXPECT_TRUE(QString(e.what()).contains(message)) << e.what();
        }
    }
}

} // namespace
