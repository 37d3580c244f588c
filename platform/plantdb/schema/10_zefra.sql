-- The frame's tables: the hand-over rows of the host, the id lists of the screens, the general
-- configuration, the companies, the accounting inconsistencies, the export layouts and the
-- user texts of technical errors. Later files add their own columns with ALTER TABLE.

-- Connection settings that the host leaves for a plug-in on its own session ("*BDE*" + name).
-- Per session: two workstations never read each other's rows.
CREATE GLOBAL TEMPORARY TABLE ZEFRA.ZEFRA_SESSION (
  NAME                        VARCHAR2(100),
  C_VALUE                     VARCHAR2(4000),
  N_VALUE                     NUMBER
) ON COMMIT PRESERVE ROWS
/

-- Lists of ids that the screens hand to the IN clauses of their queries, one list per CHAVE.
-- Per session, and kept across commits.
CREATE GLOBAL TEMPORARY TABLE ZEFRA.CLAUSULA_IN (
  CHAVE                       NUMBER(10),
  NUMERO                      NUMBER,
  DATA                        DATE,
  CARACTER                    VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS
/
CREATE INDEX ZEFRA.IX_CLAUSULA_IN_CHAVE ON ZEFRA.CLAUSULA_IN (CHAVE)
/
-- Whether one id is on a list, without reading the whole list.
CREATE INDEX ZEFRA.IX_CLAUSULA_IN_NUMERO ON ZEFRA.CLAUSULA_IN (NUMERO, CHAVE)
/

-- The general configuration: one row.
CREATE TABLE ZEFRA.CONFIG_ZEFRA (
  ID_CONFIG_ZEFRA             NUMBER(10) PRIMARY KEY,
  UTILIZA_RENDIMENTO          NUMBER(1) DEFAULT 0,
  PERMITE_DATA_ABATE_IMPRES_ETQ NUMBER(1) DEFAULT 0,
  ARQUIVO_BALANCA             VARCHAR2(255),
  UTILIZA_WF_PRODUCAO         NUMBER(1) DEFAULT 0
)
/

-- The user's wording of technical error texts (zefra.pkg_erro.mensagem_erro): the first row,
-- by PRIORIDADE, whose TRECHO occurs in the technical text, without regard to case.
CREATE TABLE ZEFRA.MENSAGEM_ERRO (
  ID_MENSAGEM_ERRO            NUMBER(10) PRIMARY KEY,
  TRECHO                      VARCHAR2(200) NOT NULL,
  MENSAGEM                    VARCHAR2(2000) NOT NULL,
  PRIORIDADE                  NUMBER(5) DEFAULT 100
)
/

CREATE TABLE ZEFRA_FIS.EMPRESA (
  CODIGO_EMPRESA              NUMBER(5) PRIMARY KEY,
  RAZAO_SOCIAL                VARCHAR2(100) NOT NULL,
  NOME_FANTASIA               VARCHAR2(60),
  LOGOTIPO                    BLOB
)
/

-- What the on-line accounting found wrong, written by
-- ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia for the session that met it.
CREATE GLOBAL TEMPORARY TABLE ZEFRA_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA              NUMBER(5),
  DATA                        DATE,
  CHAVE                       VARCHAR2(100),
  ESPECIE                     VARCHAR2(60),
  DOCUMENTO                   VARCHAR2(60),
  DESCRICAO_ERRO              VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS
/

-- Label and export layouts. ATIVO: 1 in use, 0 inactive.
CREATE TABLE ZEFRA_VEN.LAYOUT_EXP (
  ID_LAYOUT_EXP               NUMBER(10) PRIMARY KEY,
  DESCRICAO                   VARCHAR2(100),
  PREFIXO                     VARCHAR2(20),
  EXTENSAO                    VARCHAR2(10),
  TIPO                        VARCHAR2(10),
  ATIVO                       NUMBER(1) DEFAULT 1 NOT NULL,
  DATA_ULTIMA_UTILIZACAO      DATE
)
/
