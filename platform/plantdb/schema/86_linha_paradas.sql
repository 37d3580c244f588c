-- The production line's pallets, pre-labels, order labels and stops: the company's idle time
-- before a stop, the stops of a station with their categories and reasons, the pre-labels of
-- boxes prepared before weighing, the exit processes of a deboning weighing, and the technical
-- sheets that say which product consumes a material.

-- Minutes without input before a station's stop opens (decimals allowed; empty or not above 0:
-- half a minute).
ALTER TABLE ZEFRA_PCP.PARAMETROS ADD (TEMPO_OCIOSO_CTRL_PARADAS NUMBER(10,4))
/

CREATE TABLE ZEFRA_PCP.CATEGORIA_PARADA (
  ID_CATEGORIA_PARADA            NUMBER(10) PRIMARY KEY,
  DESCRICAO                      VARCHAR2(60)
)
/
CREATE TABLE ZEFRA_PCP.CATEGORIA_PARADA_MOTIVO (
  ID_CATEGORIA_PARADA_MOTIVO     NUMBER(10) PRIMARY KEY,
  ID_CATEGORIA_PARADA            NUMBER(10) NOT NULL,
  DESCRICAO                      VARCHAR2(60)
)
/
CREATE INDEX ZEFRA_PCP.IX_CATEGORIA_PARADA_MOTIVO ON ZEFRA_PCP.CATEGORIA_PARADA_MOTIVO (ID_CATEGORIA_PARADA)
/

-- One row per stop of a station; open while DATA_HORA_FINAL is null. ORIGEM_PARADA: 0 deboning
-- weighing, 1 production exit.
CREATE TABLE ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO (
  ID_CONTROLE_PARADA_PRODUCAO    NUMBER(15) PRIMARY KEY,
  ID_LINHA_PRODUCAO              NUMBER(10),
  ID_TABELA_PCP                  NUMBER(10),
  ESTACAO_TRABALHO               VARCHAR2(60) NOT NULL,
  DATA_HORA_INICIO               DATE NOT NULL,
  OPERADOR                       VARCHAR2(30),
  ORIGEM_PARADA                  NUMBER(1),
  DATA_HORA_FINAL                DATE,
  ID_CATEGORIA_PARADA_MOTIVO     NUMBER(10)
)
/
CREATE INDEX ZEFRA_PCP.IX_CONTROLE_PARADA_ESTACAO ON ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO (ESTACAO_TRABALHO)
/
CREATE SEQUENCE ZEFRA_PCP.SQ_CONTROLE_PARADA_PRODUCAO START WITH 1 INCREMENT BY 1
/
-- The active-order lookup of an exit station: its boxes on a line.
CREATE INDEX ZEFRA_PCP.IX_LOTE_ENTRADA_TERMINAL_LINHA ON ZEFRA_PCP.LOTE_ENTRADA (NOME_TERMINAL, ID_LINHA_PRODUCAO)
/

-- Boxes filled before weighing, each with its pre-label. AMOSTRA 'S': a sample box, which must
-- be collected (DATA_COLETA_AMOSTRA) before it is weighed when the company controls samples.
CREATE TABLE ZEFRA_PCP.PRE_ETIQUETA (
  ID_PRE_ETIQUETA                NUMBER(15) PRIMARY KEY,
  ID_ALFA                        VARCHAR2(20),
  SEQUENCIAL_PRODUTO             NUMBER(10),
  ID_LINHA_PRODUCAO              NUMBER(10),
  PECAS                          NUMBER(10),
  AMOSTRA                        VARCHAR2(1),
  DATA_COLETA_AMOSTRA            DATE,
  ID_TABELA_PCP                  NUMBER(10)
)
/
CREATE INDEX ZEFRA_PCP.IX_PRE_ETIQUETA_ALFA ON ZEFRA_PCP.PRE_ETIQUETA (ID_ALFA)
/
CREATE INDEX ZEFRA_PCP.IX_PRODUCAO_AUTOMATICA_PRE ON ZEFRA_PCP.PRODUCAO_AUTOMATICA (ID_PRE_ETIQUETA)
/

-- The order item whose production consumed a deboning weighing (the item of origin).
CREATE TABLE ZEFRA_PCP.SAIDA_PRODUCAO_PROCESSOS (
  ID_SAIDA_PRODUCAO_PROCESSOS    NUMBER(15) PRIMARY KEY,
  ID_ITEM_TABELA_PCP_ORIGEM      NUMBER(10),
  ID_PESAGEM_DESOSSA             NUMBER(15)
)
/
CREATE INDEX ZEFRA_PCP.IX_SAIDA_PRODUCAO_PROC_ORIGEM ON ZEFRA_PCP.SAIDA_PRODUCAO_PROCESSOS (ID_ITEM_TABELA_PCP_ORIGEM)
/

-- A product's technical sheet and the materials ('M') it consumes.
ALTER TABLE ZEFRA_VEN.PRODUTO ADD (ID_FICHA_TECNICA NUMBER(10))
/
CREATE TABLE ZEFRA_PCP.FICHA_TECNICA_ITEM (
  ID_FICHA_TECNICA_ITEM          NUMBER(10) PRIMARY KEY,
  ID_FICHA_TECNICA               NUMBER(10) NOT NULL,
  CODIGO_MATERIAL                NUMBER(10),
  ESPECIE                        VARCHAR2(1)
)
/
CREATE INDEX ZEFRA_PCP.IX_FICHA_TECNICA_ITEM_MATERIAL ON ZEFRA_PCP.FICHA_TECNICA_ITEM (CODIGO_MATERIAL)
/
-- The open pallet of an order item on the line.
CREATE INDEX ZEFRA_PCP.IX_PALLET_ITEM_PCP ON ZEFRA_PCP.PALLET (ID_ITEM_TABELA_PCP, SITUACAO)
/
