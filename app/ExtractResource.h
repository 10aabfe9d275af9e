// ExtractResource.h: ExtractResourceToFile (no classes)
#pragma once

#include "afxwin.h"

// Writes the raw bytes of custom resource nResourceId of type lpszResourceType (a string name)
// from the application's resource module to lpszDirectory\lpszFileName (or to lpszFileName
// alone when the folder is NULL or empty). With bOverwrite FALSE nothing is done when anything
// exists under that path. Returns the resource's size when all of it was written, else 0.
int ExtractResourceToFile(UINT nResourceId, LPCTSTR lpszResourceType, LPCTSTR lpszFileName,
                          LPCTSTR lpszDirectory, BOOL bOverwrite);
