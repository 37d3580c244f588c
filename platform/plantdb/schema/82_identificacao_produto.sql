-- Naming the product at the production exit: what the product details row reads of products,
-- orders, their items, lots, sales orders and slaughter destinations; the products' GTINs per
-- company, the materials' block history, the raw-material returns per piece.

ALTER TABLE ZEFRA_VEN.PRODUTO ADD (
  CODIGO_BARRA                   VARCHAR2(20),
  ID_EMBALAGEM                   NUMBER(10),
  PERMITE_PESO_PADRAO            NUMBER(1) DEFAULT 0,
  TIPO_PESO_PADRAO               VARCHAR2(1),
  QUANTIDADE_EMBALAGEM           NUMBER(10),
  EMBALAGEM_INDIVIDUAL           NUMBER(1),
  EMBALAGEM_COLETIVA             NUMBER(1),
  ESPECIE_VOLUME                 VARCHAR2(10),
  UTILIZA_GANCHEIRA              NUMBER(1),
  TARA_GANCHEIRA                 NUMBER(15,3),
  TARA_CARRETILHA                NUMBER(15,3),
  VALIDA_PRODUCAO_PESO_PADRAO    NUMBER(1),
  VARIACAO_PESO_PADRAO_MINIMO    NUMBER(15,3),
  VARIACAO_PESO_PADRAO_MAXIMO    NUMBER(15,3),
  DIAS_VALIDADE                  NUMBER(5),
  CALCULA_VALIDADE_SOBRE         VARCHAR2(1),
  -- 1: every box of the product carries the internal labels of its pieces.
  EXIGE_ETIQUETA_INTERNA         NUMBER(1) DEFAULT 0
)
/

ALTER TABLE ZEFRA_PCP.ITEM_TABELA_PCP ADD (
  SEQUENCIAL_PEDIDO              NUMBER(10),
  DATA_PRODUCAO                  DATE,
  QTD_MINIMA_PECAS               NUMBER(5),
  QTD_MAXIMA_PECAS               NUMBER(5),
  DIAS_VALIDADE                  NUMBER(5),
  LIMITE_MINIMO_PESO             NUMBER(15,3),
  LIMITE_MAXIMO_PESO             NUMBER(15,3),
  PERCENTUAL_VARIACAO_EMBALAGEM  NUMBER(7,3),
  ID_PARAMETRO_LOTE              NUMBER(10),
  TARA_ORDEM_PRODUCAO            NUMBER(15,3),
  ID_IDIOMA                      NUMBER(5),
  IMPRIME_VALIDADE               NUMBER(1),
  TARA_EMBALAGEM                 NUMBER(15,3),
  DIAS_CONGELAMENTO              NUMBER(5),
  SEXO                           VARCHAR2(1)
)
/

-- The order's boxes need the slaughter lots of their pieces.
ALTER TABLE ZEFRA_PCP.TABELA_PCP ADD (LOTE_ABATE_ETIQUETA NUMBER(1))
/

ALTER TABLE ZEFRA_PCP.PARAMETRO_LOTE ADD (
  OPERACAO_LOTE                  VARCHAR2(2),
  CODIGO_EMPRESA                 NUMBER(5)
)
/

-- A destination's piece control and whether its boxes take the slaughter day as production day.
ALTER TABLE ZEFRA_PEC.DESTINO_ABATE ADD (
  UTILIZA_CONTROLE_PECA          NUMBER(1) DEFAULT 0,
  DATA_PRODUCAO_DATA_ABATE       NUMBER(1) DEFAULT 0
)
/

-- The order whose products the product search offers besides the line's.
ALTER TABLE ZEFRA_PCP.PARAMETROS ADD (ID_TABELA_PCP NUMBER(10))
/

ALTER TABLE ZEFRA_PCP.PARAMETROS_PRODUTO_RETORNO ADD (RETORNO_MP_ETIQUETA_POR_PECA NUMBER(1))
/

-- A GTIN per company; PADRAO "13" marks the GTIN-13 that the readers send.
ALTER TABLE ZEFRA_VEN.PRODUTO_EAN ADD (
  CODIGO_EMPRESA                 NUMBER(5),
  PADRAO                         VARCHAR2(2)
)
/
CREATE INDEX ZEFRA_VEN.IX_PRODUTO_EAN_PRODUTO ON ZEFRA_VEN.PRODUTO_EAN (SEQUENCIAL_PRODUTO)
/

-- A material's blocks and releases (TIPO 'B' block, 'L' release): the latest row decides.
CREATE TABLE ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL (
  ID_HISTORICO_BLOQUEIO_MATERIAL NUMBER(10) PRIMARY KEY,
  CODIGO_MATERIAL                NUMBER(10) NOT NULL,
  TIPO                           VARCHAR2(1) NOT NULL,
  DATA                           DATE DEFAULT SYSDATE,
  USUARIO                        VARCHAR2(30)
)
/
CREATE INDEX ZEFRA_MAT.IX_HIST_BLOQUEIO_MATERIAL ON ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL (CODIGO_MATERIAL)
/
