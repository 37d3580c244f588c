-- The line's pallet panel counts, after every label, the item's boxes on its open pallet that
-- were neither cancelled nor reversed: by pallet and item. The pallet's index is widened rather
-- than doubled: every box written updates it.
DROP INDEX ZEFRA_PCP.IX_LOTE_ENTRADA_PALLET;
CREATE INDEX ZEFRA_PCP.IX_LOTE_ENTRADA_PALLET ON ZEFRA_PCP.LOTE_ENTRADA (ID_PALLET, ID_ITEM_TABELA_PCP);
