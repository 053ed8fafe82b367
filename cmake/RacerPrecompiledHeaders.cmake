# Precompiled headers for the modules whose sources share heavy headers.
