-- The demo deboning line prints box labels: its open order's item takes the ZPL box layout
-- (box number, weights, dates), the production lot 240301 is the company's, and a print date
-- may lie up to 3 days from the server's date; a multiple-label run prints at most 50 labels.

UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_LAYOUT_EXP = 3001 WHERE ID_ITEM_TABELA_PCP = 9001;
UPDATE ZEFRA_PCP.PARAMETRO_LOTE SET CODIGO_EMPRESA = 1, OPERACAO = 'PR' WHERE ID_PARAMETRO_LOTE = 9001;
UPDATE ZEFRA_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 3, QUANTIDADE_MAX_ETIQ_MULTIPLA = 50 WHERE CODIGO_EMPRESA = 1;
