-- A box label of the template kind for 203 and 300 dpi printers: product, weights, piece
-- count, production and expiry dates, and as a Code 128 barcode the box's code of 30
-- characters that the pallet stations read (the barcode layout of 30 characters): the box
-- number with its factory code (12), the product (5), the net weight in grams (6), its 3
-- decimals (1) and the production date YYMMDD (6). The label worker binds NUMERO_CAIXA after it
-- has written the box row. ^CI28: the text is UTF-8.
INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, TIPO, ATIVO, NOVO_LAYOUT, SQL,
                                  LAYOUT_ETIQUETA, LAYOUT_ETIQUETA_300DPI)
VALUES (3001, 'ETIQUETA CAIXA ZPL', 'ZPL', 1, 1,
'SELECT P.CODIGO_PRODUTO,
       P.DESCRICAO PRODUTO,
       LE.NUMERO_CAIXA,
       TO_CHAR(LE.PESO, ''FM999G990D000'', ''NLS_NUMERIC_CHARACTERS='''',.'''''') PESO_LIQUIDO,
       TO_CHAR(LE.PESO + NVL(LE.TARA_TOTAL, 0), ''FM999G990D000'', ''NLS_NUMERIC_CHARACTERS='''',.'''''') PESO_BRUTO,
       LE.QUANTIDADE,
       TO_CHAR(LE.DATA_PRODUCAO, ''DD/MM/YYYY'') DATA_PRODUCAO,
       TO_CHAR(LE.DATA_VALIDADE, ''DD/MM/YYYY'') DATA_VALIDADE,
       LE.NUMERO_CAIXA || LPAD(P.CODIGO_PRODUTO, 5, ''0'') || TO_CHAR(ROUND(LE.PESO * 1000), ''FM000000'')
         || ''3'' || TO_CHAR(LE.DATA_PRODUCAO, ''YYMMDD'') CODIGO_BARRAS
  FROM ZEFRA_PCP.LOTE_ENTRADA LE, ZEFRA_VEN.PRODUTO P
 WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA
   AND P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO',
'^XA
^CI28
^PW800
^LL600
^FO30,30^A0N,40,40^FD<<PRODUTO>>^FS
^FO30,80^A0N,28,28^FDCódigo: <<CODIGO_PRODUTO>>^FS
^FO30,130^A0N,28,28^FDPeso líquido: <<PESO_LIQUIDO>> kg^FS
^FO30,170^A0N,28,28^FDPeso bruto: <<PESO_BRUTO>> kg^FS
^FO30,210^A0N,28,28^FDPeças: <<QUANTIDADE>>^FS
^FO30,250^A0N,28,28^FDProdução: <<DATA_PRODUCAO>>^FS
^FO30,290^A0N,28,28^FDValidade: <<DATA_VALIDADE>>^FS
^FO30,350^BY3^BCN,120,Y,N,N,A^FD<<CODIGO_BARRAS>>^FS
^XZ',
'^XA
^CI28
^PW1200
^LL900
^FO45,45^A0N,60,60^FD<<PRODUTO>>^FS
^FO45,120^A0N,42,42^FDCódigo: <<CODIGO_PRODUTO>>^FS
^FO45,195^A0N,42,42^FDPeso líquido: <<PESO_LIQUIDO>> kg^FS
^FO45,255^A0N,42,42^FDPeso bruto: <<PESO_BRUTO>> kg^FS
^FO45,315^A0N,42,42^FDPeças: <<QUANTIDADE>>^FS
^FO45,375^A0N,42,42^FDProdução: <<DATA_PRODUCAO>>^FS
^FO45,435^A0N,42,42^FDValidade: <<DATA_VALIDADE>>^FS
^FO45,525^BY4^BCN,180,Y,N,N,A^FD<<CODIGO_BARRAS>>^FS
^XZ');
