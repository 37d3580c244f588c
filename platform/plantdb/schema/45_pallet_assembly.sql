-- Assembling pallets: the employees' rights read when a user proves who he is (mixed pallets,
-- second copies of box labels), the users allowed to change the automatic dismantling of a
-- pallet, and where a label layout is used.

-- An employee of the plant and his rights, by database user name (upper case).
CREATE TABLE ZEFRA_RH.FUNCIONARIO (
  ID_FUNCIONARIO              NUMBER(10) PRIMARY KEY,
  NOME                        VARCHAR2(100),
  USERNAME                    VARCHAR2(30),
  PERMITE_MONTAR_PALLET_MISTO NUMBER(1) DEFAULT 0,
  PERMITE_IMPRESSAO_2_VIA     NUMBER(1) DEFAULT 0
);
CREATE INDEX ZEFRA_RH.IX_FUNCIONARIO_USERNAME ON ZEFRA_RH.FUNCIONARIO (USERNAME);

-- Users who may change, while assembling a pallet, whether it is dismantled automatically when
-- a box of it is read at shipping (when the company's parameter says so).
CREATE TABLE ZEFRA_PCP.PARAMETROS_USUARIO_PALLET (
  USUARIO                     VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA              NUMBER(5) NOT NULL
);

-- Where a layout is used: 'ET' labels, other values export files.
ALTER TABLE ZEFRA_VEN.LAYOUT_EXP ADD (DESTINO VARCHAR2(2) DEFAULT 'ET');
