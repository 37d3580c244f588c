-- What the label worker writes and reads besides the boxes themselves: second copies, the
-- labels cancelled with their motive, the stock account of boxes, shelf slots, the slaughter
-- records marked as printed, and the register and field rows of text label layouts.

-- One row per second copy of a box label, with its reason and the station that printed it.
CREATE TABLE ZEFRA_PCP.SEGUNDA_VIA (
  ID_LOTE_ENTRADA             NUMBER(15) NOT NULL,
  ID_MOTIVO_SEGUNDA_VIA       NUMBER(10),
  ESTACAO                     VARCHAR2(40),
  DATA_CRIACAO                DATE DEFAULT SYSDATE,
  USUARIO_CRIACAO             VARCHAR2(30) DEFAULT USER
);
CREATE INDEX ZEFRA_PCP.IX_SEGUNDA_VIA_LOTE ON ZEFRA_PCP.SEGUNDA_VIA (ID_LOTE_ENTRADA);

-- Box labels whose production failed and that were undone: the box as it was, and why
-- (zefra_pcp.pkg_lote_entrada.v_motivo_nao_impressao of the session that deleted it).
CREATE TABLE ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO (
  ID_LOTE_ENTRADA             NUMBER(15) NOT NULL,
  NUMERO_CAIXA                VARCHAR2(30),
  SEQUENCIAL_PRODUTO          NUMBER(10),
  PESO                        NUMBER(15,3),
  ID_TABELA_PCP               NUMBER(10),
  NOME_TERMINAL               VARCHAR2(40),
  MOTIVO                      VARCHAR2(4000),
  DATA_CRIACAO                DATE DEFAULT SYSDATE,
  USUARIO_CRIACAO             VARCHAR2(30) DEFAULT USER
);
CREATE INDEX ZEFRA_PCP.IX_LOTE_NAO_IMPRESSO_LOTE ON ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO (ID_LOTE_ENTRADA);

/
BEGIN
  zefra_pcp.pkg_lote_entrada.instala_gatilhos;
END;
/

-- Stock movements of single boxes (zefra_pcp.pkg_conta_corrente_lote). ENTRADA_SAIDA: 'E' in,
-- 'S' out.
CREATE TABLE ZEFRA_PCP.CONTA_CORRENTE_LOTE (
  ID_CONTA_CORRENTE_LOTE      NUMBER(15) PRIMARY KEY,
  ID_LOTE_ENTRADA             NUMBER(15) NOT NULL,
  SEQUENCIAL_PRODUTO          NUMBER(10),
  CODIGO_ALMOXARIFADO         NUMBER(10),
  NUMERO_CAIXA                VARCHAR2(30),
  DATA_PRODUCAO               DATE,
  PESO                        NUMBER(15,3),
  ID_LOTE_ENTRADA_ORIGEM      NUMBER(15),
  TIPO_MOVIMENTO              NUMBER(10),
  ESPECIE_MOVIMENTO           VARCHAR2(10),
  ENTRADA_SAIDA               VARCHAR2(1),
  DATA_CRIACAO                DATE DEFAULT SYSDATE,
  USUARIO_CRIACAO             VARCHAR2(30) DEFAULT USER
);
CREATE INDEX ZEFRA_PCP.IX_CONTA_CORRENTE_LOTE_LOTE ON ZEFRA_PCP.CONTA_CORRENTE_LOTE (ID_LOTE_ENTRADA);
CREATE SEQUENCE ZEFRA_PCP.SQ_CONTA_CORRENTE_LOTE START WITH 1 INCREMENT BY 1;

-- Shelves of a product (SEQUENCIAL_PRODUTO given) or loose shelves (null), and their slots in
-- order; a slot holds a box or is free (ID_LOTE_ENTRADA null).
CREATE TABLE ZEFRA_PCP.PRATELEIRA (
  NUMERO_PRATELEIRA           NUMBER(10) PRIMARY KEY,
  CORREDOR                    NUMBER(10),
  SEQUENCIAL_PRODUTO          NUMBER(10)
);

CREATE TABLE ZEFRA_PCP.ITEM_PRATELEIRA (
  ID_ITEM_PRATELEIRA          NUMBER(10) PRIMARY KEY,
  NUMERO_PRATELEIRA           NUMBER(10) NOT NULL,
  ORDEM                       NUMBER(10) NOT NULL,
  ID_LOTE_ENTRADA             NUMBER(15)
);
CREATE INDEX ZEFRA_PCP.IX_ITEM_PRATELEIRA_LOTE ON ZEFRA_PCP.ITEM_PRATELEIRA (ID_LOTE_ENTRADA);

-- Slaughter records, as far as label printing marks them (printed, second copy).
CREATE TABLE ZEFRA_PEC.REGISTRO_ABATE (
  ID_REGISTRO_ABATE           NUMBER(15) PRIMARY KEY,
  CRACHA                      VARCHAR2(20),
  DATA_ABATE                  DATE,
  CODIGO_EMPRESA              NUMBER(5),
  IMPRIMIU                    NUMBER(1) DEFAULT 0,
  SEGUNDA_VIA                 NUMBER(1) DEFAULT 0,
  USUARIO_SEGUNDA_VIA         VARCHAR2(30)
);
CREATE INDEX ZEFRA_PEC.IX_REGISTRO_ABATE_DATA ON ZEFRA_PEC.REGISTRO_ABATE (DATA_ABATE);

-- The language of a label layout.
ALTER TABLE ZEFRA_VEN.LAYOUT_EXP ADD (ID_IDIOMA NUMBER(5));

-- Text label layouts: registers (one line each, FIXO = 1 fixed width) and their fields. A field
-- of TIPO 'V' prints the column CONTEUDO of the layout's statement (TO_CHAR format FORMATO,
-- width TAMANHO), 'U' the same column holding UTF-16 as hexadecimal, any other TIPO the text
-- CONTEUDO itself. ELIMINA_ESPACO_VAZIO = 1 trims instead of filling the width.
CREATE TABLE ZEFRA_VEN.LAYOUT_EXP_REGISTRO (
  ID_LAYOUT_EXP_REGISTRO      NUMBER(10) PRIMARY KEY,
  ID_LAYOUT_EXP               NUMBER(10) NOT NULL,
  ORDEM                       NUMBER(5) NOT NULL,
  FIXO                        NUMBER(1) DEFAULT 0,
  DESCRICAO                   VARCHAR2(100)
);
CREATE INDEX ZEFRA_VEN.IX_LAYOUT_EXP_REGISTRO_LAYOUT ON ZEFRA_VEN.LAYOUT_EXP_REGISTRO (ID_LAYOUT_EXP);

CREATE TABLE ZEFRA_VEN.LAYOUT_EXP_CAMPO (
  ID_LAYOUT_EXP_CAMPO         NUMBER(10) PRIMARY KEY,
  ID_LAYOUT_EXP_REGISTRO      NUMBER(10) NOT NULL,
  ORDEM                       NUMBER(5) NOT NULL,
  TIPO                        VARCHAR2(1),
  FORMATO                     VARCHAR2(60),
  TAMANHO                     NUMBER(5),
  CONTEUDO                    VARCHAR2(4000),
  NOME                        VARCHAR2(60),
  ELIMINA_ESPACO_VAZIO        NUMBER(1) DEFAULT 0
);
CREATE INDEX ZEFRA_VEN.IX_LAYOUT_EXP_CAMPO_REGISTRO ON ZEFRA_VEN.LAYOUT_EXP_CAMPO (ID_LAYOUT_EXP_REGISTRO);
