-- The groups that the label checks count pieces by: the group whose boxes go into a product
-- (composition) and the group that a raw material brings pieces into.

ALTER TABLE ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO ADD (ID_GRUPO NUMBER(10));
ALTER TABLE ZEFRA_PCP.GRUPO_MATERIA_PRIMA ADD (ID_GRUPO NUMBER(10));
