-- The pallet screen counts, for every pallet on its grid, the live boxes (neither shipped nor
-- cancelled, on no customer order); the line's panel those of its pallet's item. The pallet's
-- index carries what tells a live box, so neither count reads the boxes' rows.
DROP INDEX ZEFRA_PCP.IX_LOTE_ENTRADA_PALLET;
CREATE INDEX ZEFRA_PCP.IX_LOTE_ENTRADA_PALLET ON ZEFRA_PCP.LOTE_ENTRADA
  (ID_PALLET, ID_ITEM_TABELA_PCP, EXPEDIDO, CANCELADO, ID_ITEM_PEDIDO_LOTE);
