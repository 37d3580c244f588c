-- A plant made before a box written onto a pallet took that pallet's chamber and address: the
-- boxes' insert trigger that gives it them (the weight triggers it installs again are kept).
/
BEGIN
  zefra_pcp.pkg_pallet.instala_gatilhos;
END;
/
