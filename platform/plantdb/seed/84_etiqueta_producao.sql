-- The demo deboning lines print box labels: the items of the open orders of "DESOSSA 1"
-- (today's, which the screen takes first, and the older one of 01/03) and of "DESOSSA 2" take
-- the ZPL box layout (weights, dates and the box's code of 30 characters that the pallet
-- stations read), the beef cuts keep 60 days, the production lot 240301 is the company's and also
-- 10003's in today's order, ZEFRA may change the print date there, and a print date may lie up
-- to 3 days from the server's date; a multiple-label run prints at most 50 labels.

UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_LAYOUT_EXP = 3001 WHERE ID_ITEM_TABELA_PCP IN (9001, 9011, 9012, 9082, 9083);
UPDATE ZEFRA_VEN.PRODUTO SET DIAS_VALIDADE = 60 WHERE SEQUENCIAL_PRODUTO IN (1, 2, 3);
UPDATE ZEFRA_PCP.PARAMETRO_LOTE SET CODIGO_EMPRESA = 1, OPERACAO = 'PR' WHERE ID_PARAMETRO_LOTE = 9001;
UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_PARAMETRO_LOTE = 9001 WHERE ID_ITEM_TABELA_PCP = 9012;
UPDATE ZEFRA_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 3, QUANTIDADE_MAX_ETIQ_MULTIPLA = 50 WHERE CODIGO_EMPRESA = 1;
UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET PERMITE_ALT_DT_IMPRES_SD_PRD = 1 WHERE ID_LINHA_PRODUCAO = 9001;
UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_ALTERAR_DATA_IMPRESSA = 1 WHERE USERNAME = 'ZEFRA';

-- A pallet in chamber 1 waits for the boxes of 10003 that today's order labels on "DESOSSA 1":
-- at the pallet screen read "P9012", then a box's label.
INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SEQUENCIAL_PRODUTO, DATA_ABERTURA, USUARIO_ABERTURA, SITUACAO, ID_CAMARA, TIPO,
  ORIGEM, NOME_TERMINAL, PESO, DESMONTAR_AUTOMATICO)
VALUES (9012, 3, TRUNC(SYSDATE), 'ZEFRA', 'I', 1, 'N', 'E', 'ESTACAO07', 0, 0);
