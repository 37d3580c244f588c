-- Label layouts of the template kind (NOVO_LAYOUT = 1): SQL yields one row per label, and the
-- printer command template of the station's resolution is filled from each row, "<<COLUMN>>"
-- by the column's text and "<<UNICODE COLUMN>>" by the column's hexadecimal UTF-16 text.
-- LAYOUT_ETIQUETA is the template for 203 dpi printers.
ALTER TABLE ZEFRA_VEN.LAYOUT_EXP ADD (SQL VARCHAR2(4000));
ALTER TABLE ZEFRA_VEN.LAYOUT_EXP ADD (LAYOUT_ETIQUETA CLOB);
ALTER TABLE ZEFRA_VEN.LAYOUT_EXP ADD (LAYOUT_ETIQUETA_300DPI CLOB);
ALTER TABLE ZEFRA_VEN.LAYOUT_EXP ADD (LAYOUT_ETIQUETA_600DPI CLOB);
ALTER TABLE ZEFRA_VEN.LAYOUT_EXP ADD (NOVO_LAYOUT NUMBER(1) DEFAULT 0);
