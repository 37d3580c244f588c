// Bytes as a scale of one of the fixed-frame models sends them, through the weighing decisions
// of the production screen: each chunk is one serial packet (or one line of the file scale),
// read by the model chosen in the settings with the station's marks and layout.
//
// Settings line: model(0 LIDER, 1 TOLEDO, 2 LIBRATEK, 3 DIGITRON, 4 file scale, 5 generic)
//   parametrizado CaracterInicio CaracterFim CaracterEstab-code CaracterOsc-code NumeroDecimais
//   PosicoesInicioEstab PosicoesInicioPeso TamanhoString validaPesoMinimoMaximo automatic
//   chunk-size limite_peso(grams) tare(grams) negative-tare ligou line-type-T

#include "FuzzInput.h"

#include "devices/U_RotinaBalanca.h"
#include "labelprint/LeituraBalanca.h"
#include "platform/db/Database.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

class Tela : public TTelaLeituraBalanca {
public:
    double limite = 0;
    bool automatica = false;
    bool luz = false;
    int tomadas = 0;
    QString bruto;
    QString liquido;

    bool ProdutoAberto() override { return true; }
    double LimitePeso() override { return limite; }
    QString DescricaoProduto() override { return QStringLiteral("PRODUTO"); }
    bool PesagemAutomatica() override { return automatica; }
    void MostraPeso(const QString& b, const QString& l) override
    {
        bruto = b;
        liquido = l;
    }
    void Confirmacao(bool acesa) override { luz = acesa; }
    void TrataPesagemConcluida() override
    {
        // A weight is taken only while it is lit.
        FUZZ_CHECK(luz);
        ++tomadas;
    }
    void AtualizaTara() override { }
    void MostraErro(const QString&) override { }
};

QString Caracter(const fuzz::Input& in, size_t i)
{
    const int codigo = in.number(i, 0, 255);
    return codigo == 0 ? QString() : QString(QChar(char16_t(codigo)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Input in(data, size);
    db::FormatSettings formatos;
    formatos.decimalSeparator = QLatin1Char('.');
    formatos.thousandSeparator = QLatin1Char(',');

    TEstadoImpressaoEtiquetas e;
    e.pesagemAtiva = true;
    e.Nova_Pesagem = true;
    e.parametrizado = in.number(1, 0, 1) == 1;
    TParametrizacaoPeriferico& p = e.parametroPeriferico;
    p.CaracterInicio = in.number(2, 0, 255);
    p.CaracterFim = in.number(3, 0, 255);
    p.CaracterEstab = Caracter(in, 4);
    p.CaracterOsc = Caracter(in, 5);
    p.NumeroDecimais = in.number(6, -100, 100);
    p.PosicoesInicioEstab = in.number(7, -1000, 1000);
    p.PosicoesInicioPeso = in.number(8, -1000, 1000);
    p.TamanhoString = in.number(9, -1000, 1000);
    e.validaPesoMinimoMaximo = in.number(10, 0, 1) == 1;
    e.p_tara = in.number(14, -100000, 100000) / 1000.0;
    e.taraNegativa = in.number(15, 0, 1) == 1;
    e.objBalanca = std::make_unique<TBalanca>(formatos);
    TBalanca& b = *e.objBalanca;
    b.PosicaoCaracterEstabilizacao = short(p.PosicoesInicioEstab);
    b.CaracterPesoEstavel = p.CaracterEstab;
    b.PosicaoInicioPeso = short(p.PosicoesInicioPeso);
    b.TamanhoPeso = short(p.TamanhoString);
    b.CasasDecimaisPeso = short(std::clamp(p.NumeroDecimais, 0, 6));
    b.UtilizaEstabilizacaoBalanca = 1;

    Tela tela;
    tela.automatica = in.number(11, 0, 1) == 1;
    tela.limite = in.number(13, 0, 1000000) / 1000.0;
    TLeituraBalanca leitura(tela, e, formatos);
    const int modelo = in.number(0, 0, 5);
    const char* const modelos[] = {"LIDER", "TOLEDO", "LIBRATEK", "DIGITRON"};
    if (modelo == 4) {
        leitura.Liga();
        e.ligou = in.number(16, 0, 1);
    }

    for (const QByteArray& pedaco : in.chunks(in.number(12, 0, 4096))) {
        const QString texto = QString::fromLatin1(pedaco);
        if (modelo < 4)
            FUZZ_CHECK(leitura.LeituraModelo(QString::fromLatin1(modelos[modelo]), texto));
        else if (modelo == 4)
            leitura.LeituraArquivo(texto, QStringLiteral("TOLEDO"), in.number(17, 0, 1) == 1);
        else
            leitura.LeituraGenerica(texto);
        // A weight that is not a number would pass every limit check of the confirmation.
        FUZZ_CHECK(std::isfinite(e.Peso_Gravar));
        FUZZ_CHECK(!(e.taraNegativa && tela.luz));
        FUZZ_CHECK(e.contador >= 0 && e.contador <= 3);
        FUZZ_CHECK(e.contador1 >= 0 && e.contador1 <= 4);
        FUZZ_CHECK(e.contador2 >= 0 && e.contador2 <= 2);
        FUZZ_CHECK(e.Linha.isEmpty() || modelo == 3);
    }
    return 0;
}
