/* The layout of the Windows screen savers: their code in .text, everything
   they read or write as data (constants and the import tables, which the
   loader fills in) in one .data section, and the application manifest in
   .rsrc. The file keeps each section in whole blocks of 512 bytes. With
   three sections instead of the usual four (.text, .rdata, .idata, .rsrc)
   the file's headers fit in one block instead of two, and the constants
   and the import tables share one section's last block instead of each
   padding its own. Nothing here is run before the entry point: no
   constructor lists, as the savers have no C or C++ runtime. */
SECTIONS
{
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .text __image_base__ + __section_alignment__ :
  {
    *(.text)
    *(SORT(.text$*))
    *(.text.*)
  }
  .data BLOCK(__section_alignment__) :
  {
    *(.rdata)
    *(SORT(.rdata$*))
    *(.data)
    *(SORT(.data$*))
    /* The import directory, ended by an empty entry, then the names'
       lookup table, the address table the loader fills in, and the names.
       The linker finds the import directory and the address table for the
       file's header by these four symbols, which otherwise would name the
       section .idata, here not made. */
    ".idata$2" = ABSOLUTE(.) - __image_base__;
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    ".idata$4" = ABSOLUTE(.) - __image_base__;
    KEEP (SORT(*)(.idata$4))
    ".idata$5" = ABSOLUTE(.) - __image_base__;
    KEEP (SORT(*)(.idata$5))
    ".idata$6" = ABSOLUTE(.) - __image_base__;
    KEEP (SORT(*)(.idata$6))
    KEEP (SORT(*)(.idata$7))
  }
  .rsrc BLOCK(__section_alignment__) : SUBALIGN(4)
  {
    KEEP (*(.rsrc))
    KEEP (*(.rsrc$*))
  }
  /DISCARD/ :
  {
    *(.drectve)
    *(.note.GNU-stack)
  }
}
