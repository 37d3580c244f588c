-- The lots of a box at the production exit: the slaughter lots of an order's raw material
-- (which a box may name with its pieces), the destinations whose boxes must name them, and the
-- internal labels looked up by their barcode at every piece checked.

CREATE TABLE ZEFRA_PCP.ORDEM_PRODUCAO_LOTE (
  ID_ORDEM_PRODUCAO_LOTE         NUMBER(15) PRIMARY KEY,
  ID_ORDEM_PRODUCAO              NUMBER(10) NOT NULL,
  ID_LOTE_ABATE                  NUMBER(10) NOT NULL
)
/
CREATE INDEX ZEFRA_PCP.IX_ORDEM_PRODUCAO_LOTE ON ZEFRA_PCP.ORDEM_PRODUCAO_LOTE (ID_ORDEM_PRODUCAO)
/
ALTER TABLE ZEFRA_PEC.DESTINO_ABATE ADD (LOTE_ABATE_TESTEIRA NUMBER(1) DEFAULT 0)
/
CREATE INDEX ZEFRA_PCP.IX_ETIQUETA_INTERNA_CODIGO ON ZEFRA_PCP.ETIQUETA_INTERNA (CODIGO_BARRA)
/
