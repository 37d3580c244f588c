-- Production orders at the production exit: what the order search, the products grid, the
-- balance window and the print date read of orders and their items, the products' GTINs, the
-- contracts, the slaughter lots of a box, the product groups' compositions and raw materials,
-- and the orders' shift windows.

ALTER TABLE ZEFRA_PCP.ITEM_TABELA_PCP ADD (
  QUANTIDADE_PRODUZIR            NUMBER(15,3),
  PRIORIDADE_PRODUCAO            NUMBER(5),
  ID_PROCESSO                    NUMBER(10),
  TIPO_UNIDADE_MEDIDA            VARCHAR2(1),
  IMPRIME_ETIQUETA_PALLET        NUMBER(1) DEFAULT 0,
  QUANTIDADE_PRODUZIDA_PALLET    NUMBER(15,3),
  UNIDADE_PRODUZIDA_PALLET       VARCHAR2(1),
  ENDERECAR_AUTOMATICAMENTE      NUMBER(1),
  ID_ENDERECO_ALMOXARIFADO       NUMBER(10),
  PALLET_DISTINTO                NUMBER(1),
  ID_ORDEM_VENDA                 NUMBER(10),
  DATA_ABATE                     DATE,
  IMPRIMIR_DATA_ABATE_REPROCESSO NUMBER(1),
  FATOR_RASTREABILIDADE_DESOSSA  NUMBER(15,4)
)
/
CREATE INDEX ZEFRA_PCP.IX_ITEM_TABELA_PCP_ORDEM ON ZEFRA_PCP.ITEM_TABELA_PCP (ID_TABELA_PCP)
/
ALTER TABLE ZEFRA_PCP.TABELA_PCP ADD (ID_ORDEM_VENDA NUMBER(10))
/
CREATE INDEX ZEFRA_PCP.IX_TABELA_PCP_LINHA ON ZEFRA_PCP.TABELA_PCP (ID_LINHA_PRODUCAO)
/
-- The boxes of an order item, and of an order at one station (the summary).
CREATE INDEX ZEFRA_PCP.IX_LOTE_ENTRADA_ITEM_PCP ON ZEFRA_PCP.LOTE_ENTRADA (ID_ITEM_TABELA_PCP)
/
CREATE INDEX ZEFRA_PCP.IX_LOTE_ENTRADA_PCP_TERMINAL ON ZEFRA_PCP.LOTE_ENTRADA (ID_TABELA_PCP, NOME_TERMINAL)
/

-- Slaughter destinations that demand internal labels or belong to the domestic market.
ALTER TABLE ZEFRA_PEC.DESTINO_ABATE ADD (
  EXIGE_ETIQUETA_INTERNA         NUMBER(1) DEFAULT 0,
  MERCADO_INTERNO                NUMBER(1) DEFAULT 0
)
/

-- The user may change the print date of production labels.
ALTER TABLE ZEFRA_RH.FUNCIONARIO ADD (PERMITE_ALTERAR_DATA_IMPRESSA NUMBER(1) DEFAULT 0)
/

-- GTIN-13 codes of the products.
CREATE TABLE ZEFRA_VEN.PRODUTO_EAN (
  SEQUENCIAL_PRODUTO             NUMBER(10) NOT NULL,
  CODIGO_EAN                     VARCHAR2(14) NOT NULL
)
/
CREATE INDEX ZEFRA_VEN.IX_PRODUTO_EAN ON ZEFRA_VEN.PRODUTO_EAN (CODIGO_EAN)
/

-- A contract's customer.
ALTER TABLE ZEFRA_PCP.CONTRATO ADD (CODIGO_CLIENTE NUMBER(10))
/

-- The slaughter lots (and their pieces) of a box.
CREATE TABLE ZEFRA_PCP.LOTE_ENTRADA_LOTE_ABATE (
  ID_LOTE_ENTRADA_LOTE_ABATE     NUMBER(15) PRIMARY KEY,
  ID_LOTE_ENTRADA                NUMBER(15) NOT NULL,
  ID_LOTE_ABATE                  NUMBER(10) NOT NULL,
  QUANTIDADE_PECA                NUMBER(10)
)
/
CREATE INDEX ZEFRA_PCP.IX_LOTE_ENTRADA_LOTE_ABATE ON ZEFRA_PCP.LOTE_ENTRADA_LOTE_ABATE (ID_LOTE_ENTRADA)
/
ALTER TABLE ZEFRA_PEC.LOTE_ABATE ADD (NUMERO_LOTE VARCHAR2(30), CODIGO_EMPRESA NUMBER(5))
/

-- A product group's composition (products whose pieces count for the group) and its raw
-- materials (products whose deboning brings pieces into it).
ALTER TABLE ZEFRA_VEN.PRODUTO ADD (ID_FAMILIA NUMBER(10))
/
CREATE TABLE ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO (
  ID_FAMILIA                     NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO             NUMBER(10) NOT NULL
)
/
CREATE TABLE ZEFRA_PCP.GRUPO_MATERIA_PRIMA (
  ID_FAMILIA                     NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO             NUMBER(10) NOT NULL
)
/

-- The shift windows in which an order may be seen at the production exit (times of day as
-- "HH24:MI"; a window may pass midnight). An order without a window is not bound to a shift.
CREATE TABLE ZEFRA_PCP.TABELA_PCP_TURNO (
  ID_TABELA_PCP                  NUMBER(10) NOT NULL,
  HORA_INICIO                    VARCHAR2(5) NOT NULL,
  HORA_FIM                       VARCHAR2(5) NOT NULL
)
/
CREATE INDEX ZEFRA_PCP.IX_TABELA_PCP_TURNO ON ZEFRA_PCP.TABELA_PCP_TURNO (ID_TABELA_PCP)
/
