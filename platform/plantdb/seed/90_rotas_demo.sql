-- Every demo road that moves or prints a box finds what it needs: the materials of the demo cuts
-- and of the offal take the ZPL box layout (the pallet screen's manual allocation shows a box only
-- with its material's layout), 20001 keeps 180 days frozen, and the offal order of "MIUDOS 1"
-- prints its boxes with that layout in both processes.
UPDATE ZEFRA_MAT.MATERIAL SET ID_LAYOUT_EXP = 3001 WHERE CODIGO_MATERIAL IN (9001, 9002, 9003, 9004);
UPDATE ZEFRA_VEN.PRODUTO SET DIAS_VALIDADE = 180 WHERE SEQUENCIAL_PRODUTO = 4;
UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_LAYOUT_EXP = 3001 WHERE ID_ITEM_TABELA_PCP IN (9021, 9022);
