-- The box dialogs of the pallet screen (taking a box off its pallet, putting boxes on pallets by
-- hand): whether an order item prints the production date on its labels, which the box query
-- shows in its place.

ALTER TABLE ZEFRA_PCP.ITEM_TABELA_PCP ADD (IMPRIME_DATA_PRODUCAO NUMBER(1) DEFAULT 0)
/
