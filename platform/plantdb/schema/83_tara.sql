-- The tare at the production exit: the packagings and their plastic wrapping, the industrial
-- recipients products are carried in, and the two product columns behind the stand-in's
-- standard gross weight (ZEFRA_VEN.PESO_BRUTO_PRODUTO: TARA_PADRAO plus TARA_PECA a piece).

CREATE TABLE ZEFRA_VEN.EMBALAGEM (
  ID_EMBALAGEM                   NUMBER(10) PRIMARY KEY,
  DESCRICAO                      VARCHAR2(60),
  PESO                           NUMBER(15,3),
  UTILIZA_EMBALAGEM_PLASTICA     NUMBER(1) DEFAULT 0,
  PESO_EMBALAGEM_PLASTICA        NUMBER(15,3)
)
/
CREATE TABLE ZEFRA_PCP.RECIPIENTE_INDUSTRIAL (
  ID_RECIPIENTE_INDUSTRIAL       NUMBER(10) PRIMARY KEY,
  CODIGO                         VARCHAR2(20) NOT NULL,
  DESCRICAO                      VARCHAR2(60),
  PESO                           NUMBER(15,3)
)
/
ALTER TABLE ZEFRA_VEN.PRODUTO ADD (
  TARA_PADRAO                    NUMBER(15,3),
  TARA_PECA                      NUMBER(15,3)
)
/
