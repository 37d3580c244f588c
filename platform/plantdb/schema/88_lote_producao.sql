-- Production lots at the production exit: which database users may box under a lot, the
-- employees' rights to change the lot (and to be asked for a second login first), and the
-- database's list of its users, which the release login reads the user's id from.

CREATE TABLE ZEFRA_PCP.PARAMETRO_LOTE_USUARIO (
  ID_PARAMETRO_LOTE              NUMBER(10) NOT NULL,
  USUARIO                        VARCHAR2(30) NOT NULL
)
/
CREATE INDEX ZEFRA_PCP.IX_PARAMETRO_LOTE_USUARIO ON ZEFRA_PCP.PARAMETRO_LOTE_USUARIO (ID_PARAMETRO_LOTE, USUARIO)
/
CREATE INDEX ZEFRA_PCP.IX_PARAMETRO_LOTE_NUMERO ON ZEFRA_PCP.PARAMETRO_LOTE (CODIGO_EMPRESA, NUMERO_LOTE)
/

ALTER TABLE ZEFRA_RH.FUNCIONARIO ADD (
  PERMITE_ALTERAR_LOTE_IMP_EQTA  NUMBER(1) DEFAULT 0,
  SOLICITA_SENHA_ALTERA_LOTE     NUMBER(1) DEFAULT 0
)
/

-- The users who can log in (those with a password). USER_ID is the row of the user's
-- password: it stays while the password stays, and changes when the password is set again.
CREATE VIEW ALL_USERS (USER_ID, USERNAME) AS
SELECT ROWID, SUBSTR(NAME, 20)
  FROM PLANTDB_SETTINGS
 WHERE NAME LIKE 'USER_PASSWORD_HASH.%'
/
