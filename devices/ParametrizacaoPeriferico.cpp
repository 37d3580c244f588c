/*
 * Reads the settings of a workstation's scales, readers and other devices with one query and
 * copies them into a parameter record. Instrucao assembles the statement from column lists that
 * say where a value comes from: the scale row with a fallback, the scale row alone, or the station
 * row. Preencher then reads the result by column name, through Linha, which turns nulls into plain
 * values. A column therefore has to appear both in the statement and in Preencher to reach the
 * record. The public function clears the record, runs the query and uses the first row, and the
 * default variant is the same load with item 0.
 */
#include "devices/Rotinas.h"

#include "platform/db/Query.h"

namespace {

// Columns a scale row may override, falling back to the station row.
const char* const ColunasItemOuEstacao[] = {
    "ARMAZENA_BUFFER",
    "BITS_DADOS",
    "BITS_PARADA",
    "BITS_SEGUNDOS",
    "CARACTER_ESTAB",
    "CARACTER_ZERADA",
    "CONTROLE_FLUXO",
    "FIM_STRING",
    "INICIO_STRING",
    "INTERVALO_PESO",
    "MASCARA_STRING_PESO",
    "NUMERO_DECIMAIS",
    "PARIDADE",
    "PORTA",
    "POSICOES_ESTAB",
    "POSICOES_PESO",
    "QUANTIDADE_VERIFICACAO_PESO",
    "SLEEP",
    "TAMANHO_STRING",
    "UTILIZA_ESTABILIZACAO_BALANCA",
    "VARIACAO_VERIFICACAO_PESO",
};

// Columns a scale row may override, falling back to its scale model.
const char* const ColunasItemOuModelo[] = {
    "FORMA_ENVIO_PESO",
    "POSICAO_INICIO_SEQ_PESAGEM",
    "TAMANHO_SEQ_PESAGEM",
};

// Columns taken from the scale row with no fallback. For a station without a scale row they are
// null and end up as 0 or an empty text in the record. The lower-case entry is unquoted in the
// statement, so the database reports it in upper case, the spelling Preencher asks for.
const char* const ColunasItem[] = {
    "COMANDO_LEITURA_BALANCA",
    "PROTOCOLO_CAPTURA_PESO",
    "COMUNICACAO",
    "ID_PARAMETRO_BALANCA_ITEM",
    "detectar_porta_serial",
    "IP",
    "IP_PORTA",
};

// Columns that belong to the station as a whole, whatever scale row is chosen. A name moved from
// here to a list with a fallback must also exist in the scale row's table, or the statement fails.
const char* const ColunasEstacao[] = {
    "PORTA_LEITOR",
    "TIPO_LEITOR",
    "STRING_INICIO_LEITOR",
    "STRING_FIM_LEITOR",
    "BITS_SEGUNDOS_LEITOR",
    "BITS_DADOS_LEITOR",
    "BITS_PARADA_LEITOR",
    "PARIDADE_LEITOR",
    "CONTROLE_FLUXO_LEITOR",
    "ENVIAR_FEEDBACK_LEITOR_SERIAL",
    "ATIVA_LEITOR_2",
    "PORTA_LEITOR_2",
    "TIPO_LEITOR_2",
    "STRING_INICIO_LEITOR_2",
    "STRING_FIM_LEITOR_2",
    "BITS_SEGUNDOS_LEITOR_2",
    "BITS_DADOS_LEITOR_2",
    "BITS_PARADA_LEITOR_2",
    "PARIDADE_LEITOR_2",
    "CONTROLE_FLUXO_LEITOR_2",
    "ENV_FEEDBACK_LEITOR_SERIAL_2",
    "PORTA_LEITOR_PH",
    "TIPO_LEITOR_PH",
    "BITS_SEGUNDOS_LEITOR_PH",
    "BITS_DADOS_LEITOR_PH",
    "BITS_PARADA_LEITOR_PH",
    "PARIDADE_LEITOR_PH",
    "CONTROLE_FLUXO_LEITOR_PH",
    "UTILIZA_LEITOR_PH",
    "STRING_INICIO_LEITOR_PH",
    "STRING_FIM_LEITOR_PH",
    "TAMANHO_MEDICAO_PH",
    "POSICAO_INICIO_MEDICAO_PH",
    "NUMERO_DECIMAIS_MEDICAO_PH",
    "UTILIZA_ESTABILIZACAO_BALANCAO",
    "USA_SPOOL_IMPRESSAO_ETIQUETA",
    "TERMINAL_SEM_PORTA_SERIAL",
    "UTILIZA_RFID",
    "EQUIP_CLAS_CONFIRMACAO_AUTO",
    "EQUIP_CLAS_CARC_INI_STR",
    "EQUIP_CLAS_CARC_FIM_STR",
    "EQUIP_CLAS_PORTA",
    "EQUIP_CLAS_BITS_SEGUNDOS",
    "EQUIP_CLAS_BITS_DADOS",
    "EQUIP_CLAS_BITS_PARADA",
    "EQUIP_CLAS_PARIDADE",
    "EQUIP_CLAS_CONTROLE_FLUXO",
    "EQUIP_CLAS_INICIO_TOUCINHO",
    "EQUIP_CLAS_TAMANHO_TOUCINHO",
    "EQUIP_CLAS_INICIO_LOMBO",
    "EQUIP_CLAS_TAMANHO_LOMBO",
    "EQUIP_CLAS_INICIO_PCM",
    "EQUIP_CLAS_TAMANHO_PCM",
    "TROCAR_PROD_BALANCA_ZERADA",
    "PORTA_IMPRESSORA_1",
    "PORTA_IMPRESSORA_2",
    "TERMINAL_DIF",
    "ID_PARAMETRO_BALANCA",
};

// Column order has no effect on the reading, which goes by name. The item decides only the final
// conditions, so both forms return the same columns.
QStringList Instrucao(int item)
{
    QStringList colunas;
    // The marker occurs three times and a single arg call replaces them all: PORTA gives
    // NVL(PBI.PORTA, P.PORTA) PORTA. The alias gives the expression the plain name by which it is
    // read later.
    for (const char* c : ColunasItemOuEstacao)
        colunas << QStringLiteral("NVL(PBI.%1, P.%1) %1").arg(QLatin1String(c));
    // The model's name falls back to the name typed in the station row under a different column,
    // so this pair cannot come from the lists. A missing model or routine reads as routine G.
    colunas << QStringLiteral("NVL(B.NOME_MODELO_BALANCA, P.BALANCA) NOME_MODELO_BALANCA")
            << QStringLiteral("NVL(B.ROTINA, 'G') ROTINA");
    for (const char* c : ColunasItemOuModelo)
        colunas << QStringLiteral("NVL(PBI.%1, B.%1) %1").arg(QLatin1String(c));
    for (const char* c : ColunasItem)
        colunas << QStringLiteral("PBI.") + QLatin1String(c);
    // The buffer size has a fallback of 0 and does not look at the station row.
    colunas << QStringLiteral("NVL(PBI.TAMANHO_BUFFER,0) TAMANHO_BUFFER");
    for (const char* c : ColunasEstacao)
        colunas << QStringLiteral("P.") + QLatin1String(c);

    QStringList sql{QStringLiteral("SELECT /*ROTINASBALANCA*/")};
    // A comma follows each column except the last, whichever list that one comes from. An extra
    // comma before FROM would make the statement invalid.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        sql << QStringLiteral("       ") + colunas[i] + (i + 1 < colunas.size() ? QStringLiteral(",") : QString());
    // Both joins are outer joins: a station without scale rows still gives a row, and so does a
    // scale row without a model. The columns of the absent side are null, which the NVL
    // expressions above rely on.
    sql << QStringLiteral("  FROM ZEFRA_PCP.PARAMETRO_BALANCA P,")
        << QStringLiteral("       ZEFRA_PCP.PARAMETRO_BALANCA_ITEM PBI,")
        << QStringLiteral("       ZEFRA_PCP.BALANCA B") << QStringLiteral(" WHERE PBI.ID_BALANCA = B.ID_BALANCA(+)")
        << QStringLiteral("   AND P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA(+)")
        << QStringLiteral("   AND P.ESTACAO = :NOME_ESTACAO")
        << QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    if (item != 0) {
        // This condition has no outer-join mark, so a station that lacks the requested item gives
        // no row at all, not a row with station values.
        sql << QStringLiteral("   AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA");
    } else {
        // NVL lets three cases through: a scale row marked 1, one with no mark, and the empty row
        // of a station without scales. The second condition is true for any number and only keeps
        // the parameter in the statement, so the caller can bind the same three parameters in both
        // forms.
        sql << QStringLiteral("   AND NVL(PBI.PADRAO,1) = 1") << QStringLiteral("   AND :ITEM_BALANCA = :ITEM_BALANCA");
    }
    // A station with several default scale rows always gets the same one: the lowest id.
    sql << QStringLiteral(" ORDER BY PBI.ID_PARAMETRO_BALANCA_ITEM");
    return sql;
}

TControleFluxo ControleFluxo(const QString& texto)
{
    // A text that is not recognised, or an empty one, means no flow control instead of an error.
    return ControleFluxoDoTexto(texto).value_or(cfNenhum);
}

// The current row's columns, converted as the record wants them: a null number reads 0, a
// null text "".
class Linha {
public:
    // Keeps a reference to the query, not a copy of the row. The query must stay open, on the
    // wanted row, for as long as this object is used.
    explicit Linha(db::Query& q)
        : q_(q)
    {
    }
    QString texto(const QString& c) const { return q_.fieldByName(c).asString(); }
    QString maiusculo(const QString& c) const { return texto(c).toUpper(); }
    int inteiro(const QString& c) const { return int(q_.fieldByName(c).asInteger()); }
    // Narrowed twice, to int and then to short, so it suits columns whose values stay within 16
    // bits.
    short curto(const QString& c) const { return short(inteiro(c)); }
    double real(const QString& c) const { return q_.fieldByName(c).asFloat(); }
    // Only 1 counts as true. A null reads as 0 and is therefore false, and so is any other number.
    bool um(const QString& c) const { return inteiro(c) == 1; }
    QVariant numero(const QString& c) const
    {
        // Ids keep the value the database delivered, without passing through int. A null becomes
        // 0.0, so the caller always gets a number.
        const db::Field& f = q_.fieldByName(c);
        return f.isNull() ? QVariant(0.0) : f.value();
    }

private:
    db::Query& q_;
};

// The fields of one reader (barcode or pH); its columns end in the reader's suffix ("", "_2", "_PH").
struct CamposLeitor {
    // The members refer to fields of the parameter record, so assigning to them fills the record
    // itself. They are initialised by position, and the first four have the same type: swapping
    // two of them in a call still compiles but puts the values in the wrong fields.
    QString& porta;
    QString& tipo;
    QString& inicio;
    QString& fim;
    int& baud;
    int& bits;
    double& parada;
    TParidadePeriferico& paridade;
    TControleFluxo& fluxo;
};

void PreencherLeitor(const Linha& l, const QString& sufixo, const CamposLeitor& c)
{
    // Joins the base name and the suffix: PORTA_LEITOR with _2 gives PORTA_LEITOR_2, and with the
    // empty suffix it stays as it is. A new reader needs the nine columns below under its own
    // suffix in ColunasEstacao.
    auto col = [&](const char* nome) { return QLatin1String(nome) + sufixo; };
    c.porta = l.maiusculo(col("PORTA_LEITOR"));
    c.tipo = l.texto(col("TIPO_LEITOR"));
    c.inicio = l.texto(col("STRING_INICIO_LEITOR"));
    c.fim = l.texto(col("STRING_FIM_LEITOR"));
    c.baud = l.inteiro(col("BITS_SEGUNDOS_LEITOR"));
    c.bits = l.inteiro(col("BITS_DADOS_LEITOR"));
    c.parada = l.real(col("BITS_PARADA_LEITOR"));
    c.paridade = ParidadeDoTexto(l.texto(col("PARIDADE_LEITOR")));
    c.fluxo = ControleFluxo(l.texto(col("CONTROLE_FLUXO_LEITOR")));
}

// Assigns the record field by field from the current row. It needs an open query standing on a
// row, which the caller has checked.
void Preencher(db::Query& q, TParametrizacaoPeriferico& p)
{
    const Linha l(q);
    // These short forms turn a plain name into the string type that Linha expects, so the list
    // below reads as field and column pairs.
    auto texto = [&](const char* c) { return l.texto(QLatin1String(c)); };
    auto maiusculo = [&](const char* c) { return l.maiusculo(QLatin1String(c)); };
    auto inteiro = [&](const char* c) { return l.inteiro(QLatin1String(c)); };
    auto curto = [&](const char* c) { return l.curto(QLatin1String(c)); };
    auto real = [&](const char* c) { return l.real(QLatin1String(c)); };
    auto um = [&](const char* c) { return l.um(QLatin1String(c)); };
    auto numero = [&](const char* c) { return l.numero(QLatin1String(c)); };

    // Marks that a configuration row was found. This is the only place here that sets it, so a
    // load without a row does not.
    p.Parametrizado = true;
    p.ArmazenaBuffer = um("ARMAZENA_BUFFER");
    p.Balanca = maiusculo("NOME_MODELO_BALANCA");
    p.TipoRotinaBalanca = maiusculo("ROTINA");
    p.PortaComunicacao = maiusculo("PORTA");
    p.TempoEspera = inteiro("SLEEP");
    // Just the first character is kept. An empty column leaves an empty text, so code using it
    // must allow for that.
    p.CaracterEstab = texto("CARACTER_ESTAB").left(1);
    p.CaracterOsc = texto("CARACTER_ZERADA").left(1);
    p.MascaraStringPeso = texto("MASCARA_STRING_PESO");
    // Two columns differ by one letter: this one may be overridden by the scale row, while the
    // next, ending in BALANCAO, belongs to the station.
    p.UtilizaEstabilizacaoBalanca = inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    p.UtilizaEstabilizacaoBalancao = inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    p.TamanhoBuffer = inteiro("TAMANHO_BUFFER");
    p.TamanhoString = inteiro("TAMANHO_STRING");
    p.NumeroDecimais = inteiro("NUMERO_DECIMAIS");
    // For the scale, start and end are numbers, unlike the readers, whose start and end are texts.
    // A null reads as 0.
    p.CaracterInicio = inteiro("INICIO_STRING");
    p.CaracterFim = inteiro("FIM_STRING");
    p.PosicoesInicioPeso = inteiro("POSICOES_PESO");
    p.PosicoesInicioEstab = inteiro("POSICOES_ESTAB");
    p.QuantidadeVerificacaoPeso = inteiro("QUANTIDADE_VERIFICACAO_PESO");
    p.VariacaoVerificacaoPeso = inteiro("VARIACAO_VERIFICACAO_PESO");
    p.BitsSegundos = inteiro("BITS_SEGUNDOS");
    p.BitsDados = inteiro("BITS_DADOS");
    // Read as a real number because 1.5 stop bits is a valid serial setting.
    p.BitsParada = real("BITS_PARADA");
    p.Paridade = ParidadeDoTexto(texto("PARIDADE"));
    p.ControleFluxo = ControleFluxo(texto("CONTROLE_FLUXO"));
    p.IntervaloPeso = inteiro("INTERVALO_PESO");

    // The empty suffix selects the first reader. The order inside the braces must follow the
    // members of CamposLeitor.
    PreencherLeitor(l, QString(),
                    {p.PortaComunicacaoLeitor, p.TipoLeitor, p.StringInicioLeitor, p.StringFimLeitor,
                     p.BitsSegundosLeitor, p.BitsDadosLeitor, p.BitsParadaLeitor, p.ParidadeLeitor,
                     p.ControleFluxoLeitor});
    p.EnviarFeedBackLeitorSerial = inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");

    p.FormaEnvioPeso = inteiro("FORMA_ENVIO_PESO");
    p.PosicaoInicioIndicadorPesagem = inteiro("POSICAO_INICIO_SEQ_PESAGEM");
    p.TamanhoIndicadorPesagem = inteiro("TAMANHO_SEQ_PESAGEM");

    p.AtivaLeitor2 = inteiro("ATIVA_LEITOR_2");
    PreencherLeitor(l, QStringLiteral("_2"),
                    {p.PortaComunicacaoLeitor2, p.TipoLeitor2, p.StringInicioLeitor2, p.StringFimLeitor2,
                     p.BitsSegundosLeitor2, p.BitsDadosLeitor2, p.BitsParadaLeitor2, p.ParidadeLeitor2,
                     p.ControleFluxoLeitor2});
    // This column is shortened to ENV_ and so does not follow the suffix pattern. It is read by
    // its full name outside PreencherLeitor.
    p.EnviarFeedBackLeitorSerial2 = inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");

    PreencherLeitor(l, QStringLiteral("_PH"),
                    {p.PortaComunicacaoLeitorPH, p.TipoLeitorPH, p.StringInicioLeitorPH, p.StringFimLeitorPH,
                     p.BitsSegundosLeitorPH, p.BitsDadosLeitorPH, p.BitsParadaLeitorPH, p.ParidadeLeitorPH,
                     p.ControleFluxoLeitorPH});
    p.TerminalPossuiLeitorPH = inteiro("UTILIZA_LEITOR_PH");
    p.TamanhoMedicaoPH = inteiro("TAMANHO_MEDICAO_PH");
    p.PosicaoInicioMedicaoPH = inteiro("POSICAO_INICIO_MEDICAO_PH");
    p.NumeroDecimaisMedicaoPH = inteiro("NUMERO_DECIMAIS_MEDICAO_PH");

    p.UsaSpoolImpressaoEtiqueta = um("USA_SPOOL_IMPRESSAO_ETIQUETA");
    p.TerminalSemPortaSerial = inteiro("TERMINAL_SEM_PORTA_SERIAL");
    p.utilizaRFID = inteiro("UTILIZA_RFID");

    p.EquipClasConfirmacaoAuto = um("EQUIP_CLAS_CONFIRMACAO_AUTO");
    p.EquipClasCarcIniStr = texto("EQUIP_CLAS_CARC_INI_STR");
    p.EquipClasCarcFimStr = texto("EQUIP_CLAS_CARC_FIM_STR");
    // Port names are put in upper case here as for the scale and the readers, so the case typed in
    // the settings does not matter for these.
    p.EquipClasPortaComunicacao = maiusculo("EQUIP_CLAS_PORTA");
    p.EquipClasBitsSegundos = inteiro("EQUIP_CLAS_BITS_SEGUNDOS");
    p.EquipClasBitsDados = inteiro("EQUIP_CLAS_BITS_DADOS");
    p.EquipClasBitsParada = inteiro("EQUIP_CLAS_BITS_PARADA");
    p.EquipClasParidade = ParidadeDoTexto(texto("EQUIP_CLAS_PARIDADE"));
    p.EquipClasControleFluxo = ControleFluxo(texto("EQUIP_CLAS_CONTROLE_FLUXO"));
    // The next six values are start and length pairs for three measurements, held as 16-bit
    // numbers.
    p.PosicaoInicialToucinho = curto("EQUIP_CLAS_INICIO_TOUCINHO");
    p.TamanhoToucinho = curto("EQUIP_CLAS_TAMANHO_TOUCINHO");
    p.PosicaoInicialLombo = curto("EQUIP_CLAS_INICIO_LOMBO");
    p.TamanhoLombo = curto("EQUIP_CLAS_TAMANHO_LOMBO");
    p.PosicaoCarneMagra = curto("EQUIP_CLAS_INICIO_PCM");
    p.TamanhoCarneMagra = curto("EQUIP_CLAS_TAMANHO_PCM");

    p.ComandoLeituraPrix = curto("COMANDO_LEITURA_BALANCA");
    p.protocoloBalancaPrix = curto("PROTOCOLO_CAPTURA_PESO");
    p.trocarProdBalancaZerada = curto("TROCAR_PROD_BALANCA_ZERADA");
    // The same column also fills protocoloBalancaPrix above, so the two fields hold equal values
    // after a load. A change to the column has to be made in both places.
    p.protocoloCapturaPeso = curto("PROTOCOLO_CAPTURA_PESO");
    // Printer ports keep the case in which they were entered, unlike the communication ports
    // above.
    p.portaImpressora1 = texto("PORTA_IMPRESSORA_1");
    p.portaImpressora2 = texto("PORTA_IMPRESSORA_2");
    p.balancaComunicacao = texto("COMUNICACAO");
    p.balancaIP = texto("IP");
    p.balancaIpPorta = inteiro("IP_PORTA");
    p.terminalDIF = curto("TERMINAL_DIF");
    p.detectar_porta_serial = curto("DETECTAR_PORTA_SERIAL");
    // For a station without a scale row this id is 0, which tells it apart from a row with an id
    // of its own.
    p.id_parametro_balanca_item = numero("ID_PARAMETRO_BALANCA_ITEM");
    p.id_parametro_balanca = numero("ID_PARAMETRO_BALANCA");
}

} // namespace

void CarregarParametrizacaoPeriferico(int empresa, const QString& estacao, int item,
                                      TParametrizacaoPeriferico& parametros)
{
    // A second load into the same record keeps nothing of the first.
    parametros = TParametrizacaoPeriferico();

    db::Query q;
    // The same item chooses the text of the statement and is bound below. Both must use one value,
    // or the condition and the parameter would not belong together.
    q.setSql(Instrucao(item));
    q.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(estacao);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(empresa);
    // Bound for item 0 as well, because the default form of the statement also names this
    // parameter.
    q.paramByName(QStringLiteral("ITEM_BALANCA")).setAsInteger(item);
    q.open();
    // Further rows are ignored, so the ordering in the statement decides which scale is used. With
    // no row the record keeps the fresh values assigned above, and no error is raised.
    if (!q.eof())
        Preencher(q, parametros);
}

void CarregarParametrizacaoPerifericoPadrao(int empresa, const QString& estacao, TParametrizacaoPeriferico& parametros)
{
    // Item 0 stands for the default scale row, so 0 cannot be used to ask for a particular one.
    CarregarParametrizacaoPeriferico(empresa, estacao, 0, parametros);
}
