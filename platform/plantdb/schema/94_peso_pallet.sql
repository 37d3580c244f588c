-- A pallet weighs what its live boxes weigh (ZEFRA_PCP.PALLET.PESO), kept by the boxes' triggers
-- on every road that puts a box on a pallet, takes it off, reverses or cancels it; a box written
-- onto a pallet that lies in a chamber or at an address takes them (the label worker's line pallet).
/
BEGIN
  zefra_pcp.pkg_pallet.instala_gatilhos;
END;
/
