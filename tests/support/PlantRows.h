#pragma once

// Writes the plant rows a test needs (products, pallets, boxes, barcode and label layouts) with
// bound values. Each kind of row has the columns a fixture may set; a member left unset is not
// written, so the row takes the column's default as a hand-written insert would.

#include "platform/plantdb/Connection.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace plantdb::test {

// A column written as SQL text instead of a bound value (SYSDATE, a date built from a bound
// text), with the values its text binds.
struct SqlText {
    QString text;
    std::vector<BindValue> binds = {};
};

class PlantRows {
public:
    explicit PlantRows(Connection& connection)
        : connection_(connection)
    {
    }

    struct Product {
        int seq = 0;
        int code = 0;
        QString description{}; // empty: "PRODUTO <code>"
        QVariant line{};
        QVariant boxesPerPallet{};
        QVariant material{};
    };
    void product(const Product& p);

    // A pallet of the stocking origin in chamber 3, opened now, weighing 0; product 0 = none.
    struct Pallet {
        int id = 0;
        QString type{};
        int product = 0;
        QString state = QStringLiteral("I");
    };
    void pallet(const Pallet& p);

    // A box of ZEFRA_PCP.LOTE_ENTRADA; `printedAt` ("DD/MM/YYYY HH24:MI:SS") sets the label date
    // and the production day.
    struct Box {
        QVariant id{};
        QString number{};
        QVariant product{};
        QVariant weight{};
        QVariant tare{};
        QVariant quantity{};
        QString printedAt{};
        bool live = false; // written as neither cancelled nor shipped
    };
    void box(const Box& b);

    // A barcode layout for codes of `length` characters, and its pieces (numbered here).
    void barcodeLayout(int id, int length);
    void barcodePiece(int layout, const QString& column, int position, int digits);

    // A label layout of ZEFRA_VEN.LAYOUT_EXP, its registers and their fields (numbered here).
    struct LabelLayout {
        QVariant id{};
        QString description{};
        QVariant kind{};
        bool active = true;
        int newLayout = 0;
        QString sql{};
        QVariant zpl{};
    };
    void labelLayout(const LabelLayout& l);
    void layoutRegister(double layout, int id, int order, int fixed);
    struct LayoutField {
        int layoutRegister = 0;
        int order = 0;
        QString kind{};
        QString content{};
        int size = 0;
        QString format{};
        int dropBlanks = 0;
    };
    void layoutField(const LayoutField& f);

    // Sets further columns of a row already written: `assignments` is a SET list written by the
    // test itself ("CODIGO_CLIENTE = 1, ...").
    void update(const QString& table, const QString& assignments, const QString& keyColumn, const QVariant& key);

    // One row of `table`: each column a bound value (an unset QVariant leaves the column out)
    // or SQL text.
    using Cell = std::pair<QString, QVariant>;
    void insert(const QString& table, const std::vector<Cell>& cells,
                const std::vector<std::pair<QString, SqlText>>& sql = {});

private:
    Connection& connection_;
    int pieces_ = 0;
    int fields_ = 0;
};

} // namespace plantdb::test
