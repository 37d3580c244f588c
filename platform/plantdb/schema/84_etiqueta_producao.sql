-- The production label of the production exit: whether a product's label is printed at all,
-- the reception an order's raw material came from, the rules of a production lot, and the
-- level and position of a shelf slot (the order in which slots are offered).

ALTER TABLE ZEFRA_VEN.PRODUTO ADD (IMPRIMIR_ETIQUETA_PRODUCAO NUMBER(1) DEFAULT 1)
/

ALTER TABLE ZEFRA_PCP.ORDEM_PRODUCAO ADD (
  ID_RECEPCAO_PRODUTO            NUMBER(10),
  ID_RECEPCAO_ITEM_RASTREADO     NUMBER(10)
)
/
CREATE INDEX ZEFRA_PCP.IX_ORDEM_PRODUCAO_PCP ON ZEFRA_PCP.ORDEM_PRODUCAO (ID_TABELA_PCP)
/

-- VALIDA_PESO: weights within the item's limits; VALIDA_QTDE_PECA: pieces within them;
-- RETORNO_MATERIA_PRIMA: raw material going back to stock, a label per piece.
ALTER TABLE ZEFRA_PCP.PARAMETRO_LOTE ADD (
  OPERACAO                       VARCHAR2(2),
  AMOSTRA                        NUMBER(1) DEFAULT 0,
  VALIDA_PESO                    NUMBER(1) DEFAULT 0,
  VALIDA_QTDE_PECA               NUMBER(1) DEFAULT 0,
  SOBRA_PRODUCAO                 NUMBER(1) DEFAULT 0,
  RETORNO_MATERIA_PRIMA          NUMBER(1) DEFAULT 0
)
/

ALTER TABLE ZEFRA_PCP.ITEM_PRATELEIRA ADD (
  NIVEL                          NUMBER(5),
  POSICAO                        NUMBER(5)
)
/
