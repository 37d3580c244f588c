-- A plant made before its pallets' weights were kept by the boxes' triggers: the triggers, and
-- every pallet that holds boxes given the weight of its live ones (neither cancelled nor
-- reversed), which the triggers keep from here on.
/
BEGIN
  zefra_pcp.pkg_pallet.instala_gatilhos;
END;
/
UPDATE ZEFRA_PCP.PALLET P
   SET PESO = (SELECT ROUND(NVL(SUM(NVL(L.PESO, 0)), 0), 3) FROM ZEFRA_PCP.LOTE_ENTRADA L
                WHERE L.ID_PALLET = P.ID_PALLET AND NVL(L.CANCELADO, 0) = 0 AND NVL(L.ESTORNO, 0) = 0)
 WHERE EXISTS (SELECT 1 FROM ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_PALLET = P.ID_PALLET)
/
