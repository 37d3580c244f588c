-- What the label worker reads and writes for every box it numbers, checks and records: the
-- box-number sequence, the production order's and the product's rules, the raw material that
-- entered the order (deboning weighings, carcasses, tracked receptions), and the rows written
-- with a box (internal-label links, the automatic-production log).
-- No foreign keys from these rows to the box: a cancelled label always deletes its box.

CREATE SEQUENCE ZEFRA_PCP.SQ_NUMERO_CAIXA START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE ZEFRA_PCP.SQ_PRODUCAO_AUTOMATICA START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE ZEFRA_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE START WITH 1 INCREMENT BY 1;

-- The order's state as the production-hours history reports it ("Iniciada" once started);
-- read through zefra_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp.
ALTER TABLE ZEFRA_PCP.TABELA_PCP ADD (SITUACAO_HISTORICO_HORAS VARCHAR2(30));

-- Order items: what was produced by hand and the tolerance in percent over what is programmed.
ALTER TABLE ZEFRA_PCP.ITEM_TABELA_PCP ADD (QUANTIDADE_PRODUZIDA NUMBER(15,3));
ALTER TABLE ZEFRA_PCP.ITEM_TABELA_PCP ADD (TOLERANCIA NUMBER(7,3));

-- A product's group and the kind of piece it is.
ALTER TABLE ZEFRA_VEN.PRODUTO ADD (ID_GRUPO NUMBER(10));
ALTER TABLE ZEFRA_VEN.PRODUTO ADD (TIPO_PECA VARCHAR2(10));

-- Product groups, each of a family, and a family's raw materials.
CREATE TABLE ZEFRA_PCP.GRUPO (
  ID_GRUPO                    NUMBER(10) PRIMARY KEY,
  ID_FAMILIA                  NUMBER(10),
  DESCRICAO                   VARCHAR2(60)
);

CREATE TABLE ZEFRA_PCP.FAMILIA_MATERIA_PRIMA (
  ID_FAMILIA_MATERIA_PRIMA    NUMBER(10) PRIMARY KEY,
  ID_FAMILIA                  NUMBER(10) NOT NULL,
  CODIGO_MATERIAL             NUMBER(10) NOT NULL
);



-- A product's description in each label language.
CREATE TABLE ZEFRA_VEN.PRODUTO_PCP (
  SEQUENCIAL_PRODUTO          NUMBER(10) NOT NULL,
  ID_IDIOMA                   NUMBER(5) NOT NULL,
  DESCRICAO                   VARCHAR2(100)
);

-- Materials settings per company: how many days ahead a production date may lie.
CREATE TABLE ZEFRA_MAT.PARAMETRO_MATERIAIS (
  CODIGO_EMPRESA              NUMBER(5) PRIMARY KEY,
  DIAS_FUTUROS_ESTOQUE        NUMBER(5)
);

-- Deboning weighings carry the raw material weighed; carcass weighings their slaughter record.
ALTER TABLE ZEFRA_PEC.PESAGEM_DESOSSA ADD (SEQUENCIAL_PRODUTO NUMBER(10));
ALTER TABLE ZEFRA_PEC.CARCACA_PESAGEM ADD (ID_REGISTRO_ABATE NUMBER(15));
-- The carcass's classification: 'EX' export, 'NR' no restriction, others.
ALTER TABLE ZEFRA_PEC.REGISTRO_ABATE ADD (RESULTADO_CLASSIFICACAO VARCHAR2(2));
-- How a destination traces its carcasses ('N', 'S', 'B'), and whether it is the home market.
ALTER TABLE ZEFRA_PEC.DESTINO_ABATE ADD (MODELO_RASTREABILIDADE VARCHAR2(1));

-- Stock returns of raw material: which kind of piece a return product takes back, per company,
-- and the weights returned per production order.
CREATE TABLE ZEFRA_PCP.PARAMETROS_PRODUTO_RETORNO (
  ID_PARAMETROS_PRODUTO_RETORNO NUMBER(10) PRIMARY KEY,
  CODIGO_EMPRESA              NUMBER(5) NOT NULL,
  SEQUENCIAL_PRODUTO          NUMBER(10) NOT NULL,
  TIPO_PECA_RETORNO           VARCHAR2(10)
);

CREATE TABLE ZEFRA_PEC.ENTRADA_DESOSSA_RETORNO (
  ID_ENTRADA_DESOSSA_RETORNO  NUMBER(15) PRIMARY KEY,
  ID_ORDEM_PRODUCAO           NUMBER(10) NOT NULL,
  PESO_RETORNO                NUMBER(15,3)
);

-- Tracked raw-material items of a reception.
ALTER TABLE ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO ADD (ID_RECEPCAO_PRODUTO NUMBER(10));
ALTER TABLE ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO ADD (SEQUENCIAL_PRODUTO NUMBER(10));
ALTER TABLE ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO ADD (IGNORAR_RECEPCAO NUMBER(1) DEFAULT 0);
ALTER TABLE ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO ADD (TIPO VARCHAR2(10));
ALTER TABLE ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO ADD (DOCUMENTO VARCHAR2(40));
ALTER TABLE ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO ADD (DATA_PRODUCAO DATE);
ALTER TABLE ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO ADD (DATA_VALIDADE DATE);
ALTER TABLE ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO ADD (LOTE VARCHAR2(30));
ALTER TABLE ZEFRA_VEN.RECEPCAO_PRODUTO ADD (TIPO_CERTIFICADO VARCHAR2(10));
ALTER TABLE ZEFRA_VEN.RECEPCAO_PRODUTO ADD (CERTIFICADO_SANITARIO VARCHAR2(40));
CREATE INDEX ZEFRA_PCP.IX_LOTE_ENTRADA_RASTREIO ON ZEFRA_PCP.LOTE_ENTRADA (ID_RASTREIO_ORIGEM);

-- Internal labels read into a box before it is printed; ID_LOTE_ENTRADA links them to it.
CREATE TABLE ZEFRA_PCP.ETIQUETA_INTERNA (
  ID_ETIQUETA_INTERNA         NUMBER(15) PRIMARY KEY,
  CODIGO_BARRA                VARCHAR2(60),
  ID_LOTE_ENTRADA             NUMBER(15)
);

-- One row per box of an automatic (pre-label) production.
CREATE TABLE ZEFRA_PCP.PRODUCAO_AUTOMATICA (
  ID_PRODUCAO_AUTOMATICA      NUMBER(15) PRIMARY KEY,
  ID_LINHA_PRODUCAO           NUMBER(10),
  ID_PRE_ETIQUETA             NUMBER(15),
  ID_LOTE_ENTRADA             NUMBER(15),
  DATA_PRODUCAO               DATE,
  DATA_CRIACAO                DATE,
  USUARIO_CRIACAO             VARCHAR2(30),
  STRING_PLC                  VARCHAR2(200),
  MENSAGEM_ERRO               VARCHAR2(400),
  ID_TABELA_PCP               NUMBER(10),
  ORIGEM_AUTOMATICA           NUMBER(1)
);

CREATE INDEX ZEFRA_PCP.IX_LOTE_ENTRADA_TABELA ON ZEFRA_PCP.LOTE_ENTRADA (ID_TABELA_PCP, SEQUENCIAL_PRODUTO);
