-- The demo's boxes carry numbers up to 000072060 (with the factory code after them); a station's
-- labels take their numbers from this sequence, so it starts past them: a new label never
-- repeats the number of a box already in the cold store.
DROP SEQUENCE ZEFRA_PCP.SQ_NUMERO_CAIXA;
CREATE SEQUENCE ZEFRA_PCP.SQ_NUMERO_CAIXA START WITH 100000 INCREMENT BY 1 CACHE 20;
